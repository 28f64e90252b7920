#version 440 core
// A view's fog layer (premultiplied colour, coverage in alpha), drawn at a fraction of the view's size, laid
// over the view with "over" blending (one, one minus source alpha). Each view pixel blends the four nearest
// layer pixels where they all saw one surface; where the scene's depth changes among them (a ship before a
// bank) it takes the one whose scene distance is nearest its own, so that fog does not bleed over the edge.
layout(binding = 0) uniform sampler2D fogLayer;    // filtered linearly
layout(binding = 1) uniform sampler2D sceneDepth;  // view size
layout(binding = 2) uniform sampler2D layerDepth;  // the scene's depth at layer size
uniform vec4 viewRect;   // x, y, width, height in view pixels
uniform vec4 layerRect;  // the same rectangle in layer pixels
// The projection's [2][2], [3][2] and [2][3] entries: distances from depths (a last entry of 0: orthographic,
// where depth already grows with distance).
uniform vec3 depthToDistance;

out vec4 fragColour;

// A share of distance within which two depths count as one surface.
const float kSameSurface = 0.05;

vec4 Distances(vec4 depths) {
  if (depthToDistance.z == 0.0) return depths;
  return depthToDistance.y / (2.0 * depths - 1.0 + depthToDistance.x);
}

void main() {
  // Kept half a layer pixel inside the view's part of the layer, which other views' parts may border.
  vec2 at = layerRect.xy + (gl_FragCoord.xy - viewRect.xy) * layerRect.zw / viewRect.zw;
  at = clamp(at, layerRect.xy + 0.5, layerRect.xy + layerRect.zw - 0.5);
  vec2 size = vec2(textureSize(fogLayer, 0));
  vec4 fog = texture(fogLayer, at / size);
  if (fog.a == 0.0) discard;  // none of the four layer pixels holds fog
  // The four layer pixels as gathered: (0, 1), (1, 1), (1, 0), (0, 0) from the lower left one. Where they all
  // saw one surface, so does the view pixel between them: the bilinear value, without its own depth.
  vec4 layerDistances = Distances(textureGather(layerDepth, at / size));
  float nearestLayer = min(min(layerDistances.x, layerDistances.y), min(layerDistances.z, layerDistances.w));
  float farthestLayer = max(max(layerDistances.x, layerDistances.y), max(layerDistances.z, layerDistances.w));
  if (farthestLayer - nearestLayer > kSameSurface * nearestLayer) {
    float distance = Distances(vec4(texelFetch(sceneDepth, ivec2(gl_FragCoord.xy), 0).r)).x;
    vec4 gaps = abs(layerDistances - distance);
    ivec2 lowerLeft = ivec2(floor(at - 0.5));
    ivec2 nearest = lowerLeft;
    float nearestGap = gaps.w;
    if (gaps.x < nearestGap) { nearestGap = gaps.x; nearest = lowerLeft + ivec2(0, 1); }
    if (gaps.y < nearestGap) { nearestGap = gaps.y; nearest = lowerLeft + ivec2(1, 1); }
    if (gaps.z < nearestGap) { nearest = lowerLeft + ivec2(1, 0); }
    fog = texelFetch(fogLayer, nearest, 0);
    if (fog.a == 0.0) discard;
  }
  fragColour = fog;
}
