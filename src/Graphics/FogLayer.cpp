/*
 * Draws the fog of several views into a smaller off-screen layer and blends it over them in one
 * pass. Add notes each view while its framebuffer and viewport are bound. Lay takes the views of
 * the framebuffer bound now, saves the GL state, copies the scene depth down to layer size, has
 * the caller draw the fog against it, composites the result and restores the state. Targets are
 * kept per depth format and reused between passes, and they belong to the GL context they were
 * made in.
 */
#include "Graphics/FogLayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

#include "Graphics/ShaderRegistry.h"

namespace {
// Targets grow in steps of this many pixels, so that a viewport growing frame by frame (the winner's at the
// end of a match) remakes them only now and then.
constexpr int kSizeStep = 128;

// Rounds up to a multiple of kSizeStep: 1 gives 128, 128 stays 128 and 129 gives 256.
int RoundUp(int value) { return (value + kSizeStep - 1) / kSizeStep * kSizeStep; }

GLint Get(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

void SetEnabled(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}
}  // namespace

FogLayer::~FogLayer() {
  // Without a context nothing was ever made. FollowContext comes before Release so that, when
  // another context or none is current, the old names are forgotten instead of being deleted in
  // the wrong place.
  if (!m_context) return;
  FollowContext();
  Release();
}

glm::ivec2 FogLayer::Size() const {
  if (m_current >= m_targets.size()) return {0, 0};
  return {m_targets[m_current].width, m_targets[m_current].height};
}

void FogLayer::FollowContext() {
  const void* context = glfwGetCurrentContext();
  if (context == m_context) return;
  // Object names mean something only in the context that made them. Deleting them here could hit
  // unrelated objects of the new context, so they are just dropped.
  m_targets.clear();
  m_current = kNoTarget;
  m_emptyVertexArray = 0;
  m_context = context;
}

void FogLayer::Delete(Target& target) {
  // GL ignores the name 0 in these deletions, so a target that was never filled passes through
  // without harm.
  const GLuint framebuffers[] = {target.sceneDepthFramebuffer, target.referenceFramebuffer, target.layerFramebuffer};
  const GLuint textures[] = {target.sceneDepth, target.referenceDepth, target.layerColour, target.layerDepth};
  glDeleteFramebuffers(3, framebuffers);
  glDeleteTextures(4, textures);
  // The format outlives the reset because TargetFor finds its entry by it and refills that entry
  // in place.
  const DepthFormat format = target.depthFormat;
  target = Target{};
  target.depthFormat = format;
}

void FogLayer::Release() {
  if (!m_context) return;
  for (Target& target : m_targets) Delete(target);
  m_targets.clear();
  m_current = kNoTarget;
  if (m_emptyVertexArray != 0) glDeleteVertexArrays(1, &m_emptyVertexArray);
  m_emptyVertexArray = 0;
}

// Records the state that the pass and its fog drawing may change. It must run before the first
// bind of the pass, since TargetFor, CopyDepth and Composite also read the caller's framebuffers
// from m_saved.
void FogLayer::Save() {
  SavedState& s = m_saved;
  s.drawFramebuffer = Get(GL_DRAW_FRAMEBUFFER_BINDING);
  s.readFramebuffer = Get(GL_READ_FRAMEBUFFER_BINDING);
  glGetIntegerv(GL_VIEWPORT, s.viewport);
  glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
  s.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  s.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  s.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  s.multisample = glIsEnabled(GL_MULTISAMPLE) == GL_TRUE;
  s.cullFace = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  s.depthMask = depthMask == GL_TRUE;
  s.blendSourceRgb = Get(GL_BLEND_SRC_RGB);
  s.blendDestinationRgb = Get(GL_BLEND_DST_RGB);
  s.blendSourceAlpha = Get(GL_BLEND_SRC_ALPHA);
  s.blendDestinationAlpha = Get(GL_BLEND_DST_ALPHA);
  s.blendEquationRgb = Get(GL_BLEND_EQUATION_RGB);
  s.blendEquationAlpha = Get(GL_BLEND_EQUATION_ALPHA);
  s.depthFunc = Get(GL_DEPTH_FUNC);
  // Read before the loop, which switches units: a texture binding can be queried only for the
  // active unit.
  s.activeTexture = Get(GL_ACTIVE_TEXTURE);
  for (GLenum unit = 0; unit < 3; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    s.textures[unit] = Get(GL_TEXTURE_BINDING_2D);
  }
  glActiveTexture(static_cast<GLenum>(s.activeTexture));
  s.program = Get(GL_CURRENT_PROGRAM);
  s.vertexArray = Get(GL_VERTEX_ARRAY_BINDING);
}

void FogLayer::Restore() const {
  const SavedState& s = m_saved;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(s.drawFramebuffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(s.readFramebuffer));
  glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
  SetEnabled(GL_SCISSOR_TEST, s.scissor);
  SetEnabled(GL_BLEND, s.blend);
  SetEnabled(GL_DEPTH_TEST, s.depthTest);
  SetEnabled(GL_MULTISAMPLE, s.multisample);
  SetEnabled(GL_CULL_FACE, s.cullFace);
  glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
  glDepthFunc(static_cast<GLenum>(s.depthFunc));
  glBlendFuncSeparate(static_cast<GLenum>(s.blendSourceRgb), static_cast<GLenum>(s.blendDestinationRgb),
                      static_cast<GLenum>(s.blendSourceAlpha), static_cast<GLenum>(s.blendDestinationAlpha));
  glBlendEquationSeparate(static_cast<GLenum>(s.blendEquationRgb), static_cast<GLenum>(s.blendEquationAlpha));
  for (GLenum unit = 0; unit < 3; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.textures[unit]));
  }
  // Comes after the loop, which leaves unit 2 active.
  glActiveTexture(static_cast<GLenum>(s.activeTexture));
  glUseProgram(static_cast<GLuint>(s.program));
  glBindVertexArray(static_cast<GLuint>(s.vertexArray));
}

FogLayer::DepthFormat FogLayer::SourceDepthFormat() const {
  const bool window = m_saved.drawFramebuffer == 0;
  // The window's own framebuffer, number 0, names its depth buffer GL_DEPTH; framebuffer objects
  // use the attachment name.
  const GLenum depth = window ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  DepthFormat format;
  // With no depth attached the size queries below would be GL errors, so the default format is
  // returned.
  if (type == GL_NONE) return format;
  GLint bits = 0, stencilBits = 0, componentType = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                        &stencilBits);
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                        &componentType);
  format.bits = bits;
  format.stencilBits = stencilBits;
  format.isFloat = componentType == GL_FLOAT;
  return format;
}

namespace {
// Picks the storage that matches the source, because GL refuses a depth blit between different
// formats. For example, 24 bits with 8 of stencil give GL_DEPTH24_STENCIL8, and 32 integer bits
// without stencil give GL_DEPTH_COMPONENT32.
GLenum DepthStorage(const int bits, const int stencilBits, const bool isFloat) {
  if (isFloat) return stencilBits > 0 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
  if (stencilBits > 0) return GL_DEPTH24_STENCIL8;
  if (bits <= 16) return GL_DEPTH_COMPONENT16;
  if (bits <= 24) return GL_DEPTH_COMPONENT24;
  return GL_DEPTH_COMPONENT32;
}

GLuint MakeTexture(GLenum format, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // This storage cannot be resized, so a target that must grow gets new textures. The texture is
  // left bound for the caller to adjust.
  glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A framebuffer drawing into colour (none when 0) with depth, both textures; left bound for reading and drawing.
GLuint MakeFramebuffer(GLuint colour, GLuint depth, bool withStencil) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // A combined format must be attached as depth and stencil together, matching how the source
  // holds it.
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                         GL_TEXTURE_2D, depth, 0);
  if (colour != 0) {
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
  } else {
    glDrawBuffer(GL_NONE);
  }
  glReadBuffer(GL_NONE);
  return framebuffer;
}

// Rounds up so that a partly covered layer pixel still counts: with a divisor of 2, 5 pixels would
// need 3.
int LayerSize(int size) { return (size + FogLayer::kDivisor - 1) / FogLayer::kDivisor; }
}  // namespace

std::size_t FogLayer::TargetFor(const DepthFormat& format, int width, int height) {
  auto found = std::find_if(m_targets.begin(), m_targets.end(),
                            [&format](const Target& target) { return target.depthFormat == format; });
  if (found == m_targets.end()) {
    m_targets.emplace_back();
    found = m_targets.end() - 1;
    found->depthFormat = format;
  }
  // An index stays good when m_targets grows later, where a pointer or reference could dangle.
  const auto index = static_cast<std::size_t>(found - m_targets.begin());
  Target& target = *found;
  // Big enough in both directions means reuse, so a target never shrinks. A width of 1000 is
  // stored as 1024; asking for 1030 later remakes it at 1152.
  if (target.layerFramebuffer != 0 && target.width >= width && target.height >= height) return index;
  // Worked out before Delete, which resets the old width and height. Taking the larger of old and
  // new stops two views of different shapes from remaking the target in turn.
  const int grownWidth = RoundUp(std::max(width, target.width));
  const int grownHeight = RoundUp(std::max(height, target.height));
  Delete(target);
  target.width = grownWidth;
  target.height = grownHeight;
  // Without a depth to copy the layer still gets one of its own: the planes hide each other as before.
  const DepthFormat storage = format.bits > 0 ? format : DepthFormat{24, 0, false};
  const GLenum depthFormat = DepthStorage(storage.bits, storage.stencilBits, storage.isFloat);
  const bool stencil = storage.stencilBits > 0;
  const int layerWidth = LayerSize(target.width), layerHeight = LayerSize(target.height);
  target.sceneDepth = MakeTexture(depthFormat, target.width, target.height);
  target.referenceDepth = MakeTexture(depthFormat, layerWidth, layerHeight);
  target.layerDepth = MakeTexture(depthFormat, layerWidth, layerHeight);
  // Made last, because the filter calls below act on the texture that MakeTexture leaves bound.
  target.layerColour = MakeTexture(GL_RGBA8, layerWidth, layerHeight);
  // Blended between layer pixels where they show one surface.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  target.sceneDepthFramebuffer = MakeFramebuffer(0, target.sceneDepth, stencil);
  target.referenceFramebuffer = MakeFramebuffer(0, target.referenceDepth, stencil);
  target.layerFramebuffer = MakeFramebuffer(target.layerColour, target.layerDepth, stencil);
  // MakeFramebuffer leaves its own framebuffer bound, so the caller's two are put back.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_saved.drawFramebuffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_saved.readFramebuffer));
  return index;
}

namespace {
// Copies the depth of rectangle from of the bound read framebuffer into rectangle to of the bound draw one.
void BlitDepth(const int from[4], const int to[4]) {
  // GL allows only GL_NEAREST for depth. When the rectangles differ in size, a layer pixel
  // therefore gets one real scene depth and not a mix of near and far.
  glBlitFramebuffer(from[0], from[1], from[2], from[3], to[0], to[1], to[2], to[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}
}  // namespace

FogLayer::Rect FogLayer::LayerPart(const Rect& rect) {
  // The start rounds down and the end rounds up, so the part covers every pixel of the rectangle.
  // With a divisor of 2, x from 3 to 5 would become 1 to 3.
  return {rect.x0 / kDivisor, rect.y0 / kDivisor, LayerSize(rect.x1), LayerSize(rect.y1)};
}

void FogLayer::Add(const EffectView& view) {
  Pending pending;
  pending.view = view;
  // The target and rectangle come from GL, not from the view, so the view's framebuffer and
  // viewport must still be bound here.
  pending.framebuffer = Get(GL_DRAW_FRAMEBUFFER_BINDING);
  GLint v[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, v);
  // Stored as corners, cut off at 0: a viewport at x = -10 that is 100 wide becomes 0 to 90. A
  // rectangle left empty is not queued.
  pending.rect = {std::max(v[0], 0), std::max(v[1], 0), v[0] + v[2], v[1] + v[3]};
  pending.layer = LayerPart(pending.rect);
  if (pending.rect.x1 > pending.rect.x0 && pending.rect.y1 > pending.rect.y0) m_pending.push_back(pending);
}

void FogLayer::Lay(ShaderRegistry& shaders, const std::function<bool(const EffectView&)>& showsFog,
                   const std::function<void(const EffectView&)>& drawFog) {
  const int framebuffer = Get(GL_DRAW_FRAMEBUFFER_BINDING);
  std::vector<Pending> batch, others;
  // Views of other framebuffers stay queued for a Lay with theirs bound. Views of this one leave
  // the queue even when they show no fog, so they cannot turn up in a later pass.
  for (const Pending& pending : m_pending) {
    if (pending.framebuffer != framebuffer)
      others.push_back(pending);
    else if (showsFog(pending.view))
      batch.push_back(pending);
  }
  m_pending = std::move(others);
  if (batch.empty()) return;
  // Must precede TargetFor, which would otherwise reuse names from another context.
  FollowContext();
  Save();
  // One rectangle around the whole batch lets a single depth copy serve it: views from x = 0 to
  // 960 and 960 to 1920 give 0 to 1920.
  Rect bounds = batch.front().rect;
  for (const Pending& pending : batch)
    bounds = {std::min(bounds.x0, pending.rect.x0), std::min(bounds.y0, pending.rect.y0),
              std::max(bounds.x1, pending.rect.x1), std::max(bounds.y1, pending.rect.y1)};
  const DepthFormat format = SourceDepthFormat();
  // Sized by the far corner, not the extent, because views keep their place. A lone view from x =
  // 960 to 1920 still needs a target 1920 wide.
  m_current = TargetFor(format, bounds.x1, bounds.y1);
  CopyDepth(bounds, format);
  for (const Pending& pending : batch) {
    const Rect& layer = pending.layer;
    // CopyDepth left the layer framebuffer bound for drawing, so drawFog lands in this view's part
    // of it, with the scaled scene depth already there.
    glViewport(layer.x0, layer.y0, layer.x1 - layer.x0, layer.y1 - layer.y0);
    drawFog(pending.view);
  }
  Composite(shaders, batch);
  Restore();
  m_laidViews += batch.size();
  ++m_passes;
}

// Fills the three depth textures in two stages, full size first and then layer size, and clears
// the layer's colour. It returns with the layer framebuffer bound for drawing and the caller's
// bound for reading.
void FogLayer::CopyDepth(const Rect& bounds, const DepthFormat& format) {
  const Target& target = m_targets[m_current];
  const Rect layerBounds = LayerPart(bounds);
  const int view[4] = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
  const int layer[4] = {layerBounds.x0, layerBounds.y0, layerBounds.x1, layerBounds.y1};
  const GLfloat farthest = 1.0f;
  // Copies and clears cover the views' rectangles alone: the layer keeps each view's place, scaled down.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.sceneDepthFramebuffer);
  if (format.bits > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_saved.drawFramebuffer));
    // The first copy keeps the size, since GL does not let a multisampled source be resolved and
    // scaled in one depth blit.
    BlitDepth(view, view);
  } else {
    // With no depth to copy, the farthest value stands in, so nothing of the scene hides the fog.
    // Clears ignore the viewport, and the scissor is what confines this one to the bounds.
    glEnable(GL_SCISSOR_TEST);
    glScissor(bounds.x0, bounds.y0, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
    glClearBufferfv(GL_DEPTH, 0, &farthest);
    // Blits obey the scissor too, and this full-size box would cut the layer-size copies wrongly.
    glDisable(GL_SCISSOR_TEST);
  }
  // Both layer-size depths from the full-size one, side by side: neither waits for the other.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.sceneDepthFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.referenceFramebuffer);
  BlitDepth(view, layer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.layerFramebuffer);
  BlitDepth(view, layer);
  glEnable(GL_SCISSOR_TEST);
  glScissor(layer[0], layer[1], layer[2] - layer[0], layer[3] - layer[1]);
  // Zero colour and alpha make a layer pixel without fog leave the view unchanged in Composite.
  const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glClearBufferfv(GL_COLOR, 0, transparent);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_saved.readFramebuffer));
}

// Blends each view's part of the layer over its rectangle in the caller's framebuffer. The state
// set here is left for Restore to undo.
void FogLayer::Composite(ShaderRegistry& shaders, const std::vector<Pending>& batch) {
  const Shader& program = shaders.FindOrAdd("fog_composite");
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_saved.drawFramebuffer));
  // Without a usable program the fog just drawn is dropped and the views stay as they were.
  if (!program.IsValid() || program.m_shaderProgramHandle == 0) return;
  const Target& target = m_targets[m_current];
  // The triangle needs no vertex data, but a core profile context still refuses to draw without a
  // vertex array bound.
  if (m_emptyVertexArray == 0) glGenVertexArrays(1, &m_emptyVertexArray);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Each pixel's fog is one value: written to all of its samples, as the planes were.
  glDisable(GL_MULTISAMPLE);
  glEnable(GL_BLEND);
  // The layer's colour counts as already multiplied by its alpha, so it is added whole: 0.3 with
  // alpha 0.5 over 0.8 gives 0.3 + 0.5 * 0.8 = 0.7.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  program.Use();
  // Units 0, 1 and 2 in this order, the same three that Save records. The reference depth holds
  // the scene alone, whereas the layer's own depth was open to the fog drawing.
  const GLuint textures[] = {target.layerColour, target.sceneDepth, target.referenceDepth};
  for (GLenum unit = 0; unit < 3; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textures[unit]);
  }
  glBindVertexArray(m_emptyVertexArray);
  for (const Pending& pending : batch) {
    const Rect& view = pending.rect;
    const Rect& layer = pending.layer;
    const glm::mat4& projection = pending.view.projection;
    glViewport(view.x0, view.y0, view.x1 - view.x0, view.y1 - view.y0);
    program.SetUniform("viewRect", glm::vec4(view.x0, view.y0, view.x1 - view.x0, view.y1 - view.y0));
    program.SetUniform("layerRect", glm::vec4(layer.x0, layer.y0, layer.x1 - layer.x0, layer.y1 - layer.y0));
    // These terms turn a depth back into an eye-space z: z = [3][2] / ([2][3] * ndc - [2][2]).
    // With a near plane of 1, a far plane of 3 and GL's -1 to 1 range they are -2, -3 and -1, so
    // ndc 0 gives z = -1.5. They are set per view because projections may differ.
    program.SetUniform("depthToDistance", glm::vec3(projection[2][2], projection[3][2], projection[2][3]));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
}
