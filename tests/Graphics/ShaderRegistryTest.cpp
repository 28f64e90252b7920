/*
 * Checks how a folder of GLSL files becomes a set of named programs: files are paired by stem,
 * each pair is compiled and linked, and callers then find a program by name and set its uniforms.
 * The pairing and lookup tests work on strings and empty registries. The ShaderBuildTest cases run
 * on the GL fixture, load either the game's own folder or a scratch folder, and inspect both the
 * linked program and the captured log. The game's shader folder is a relative path, so the working
 * directory must be the one that holds src/Shaders/.
 */
#include "Graphics/ShaderRegistry.h"

#include <gtest/gtest.h>

#include <set>

#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {
// Both sources use the uniforms they declare. A GLSL linker may drop a uniform that does not
// affect the output, and its location would then be -1.
const char* kVertex =
    "#version 440 core\nlayout(location = 0) in vec3 aPosition;\nuniform mat4 M2W;\n"
    "void main() { gl_Position = M2W * vec4(aPosition, 1.0); }\n";
const char* kFragment =
    "#version 440 core\nuniform vec4 uniform_color;\nout vec4 colour;\nvoid main() { colour = uniform_color; }\n";

// Every program the game's code asks for by name.
const char* kPrograms[] = {"cubemap", "fog_composite", "invisible", "light",   "particle",
                           "plane",   "simple",        "surface",   "texture", "uniform_color"};
}  // namespace

TEST(ShaderFilePairing, PairsFilesByStemAndSetsTheRestAside) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> programs;
    std::vector<std::string> ignored;
  };
  // The input lists are in mixed order while the expected programs are sorted, so "b.vert, a.frag,
  // b.frag, a.vert" must give a before b. The stem ends at the last dot: "sea.hq.frag" pairs as
  // "sea.hq", not "sea".
  const Case cases[] = {
      {"two pairs", {"b.vert", "a.frag", "b.frag", "a.vert"}, {"a", "b"}, {}},
      {"a stray file shifts nothing", {"a.frag", "a.vert", "README", "b.frag", "b.vert"}, {"a", "b"}, {"README"}},
      {"a stem with only one file", {"a.frag", "a.vert", "b.vert"}, {"a"}, {"b.vert"}},
      {"a dotted stem keeps its name", {"sea.hq.frag", "sea.hq.vert"}, {"sea.hq"}, {}},
      {"editor backups", {"a.frag", "a.vert", "a.vert~", ".a.frag.swp"}, {"a"}, {".a.frag.swp", "a.vert~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ignored;
    const auto pairs = ShaderRegistry::PairShaderFiles("src/Shaders/", c.files, ignored);
    std::vector<std::string> names;
    for (const ShaderFilePair& pair : pairs) {
      names.push_back(pair.name);
      EXPECT_EQ(pair.vertexPath, "src/Shaders/" + pair.name + ".vert");
      EXPECT_EQ(pair.fragmentPath, "src/Shaders/" + pair.name + ".frag");
    }
    // Compared as a vector, so the order of the pairs counts as well as their names.
    EXPECT_EQ(names, c.programs);
    std::vector<std::string> expectedIgnored;
    for (const std::string& file : c.ignored) expectedIgnored.push_back("src/Shaders/" + file);
    // Ignored files are compared as sets, which leaves their order free. They are reported with
    // the folder in front, unlike the bare names passed in.
    EXPECT_EQ(std::set<std::string>(ignored.begin(), ignored.end()),
              std::set<std::string>(expectedIgnored.begin(), expectedIgnored.end()));
  }
}

TEST(ShaderRegistryLookup, GetShaderNeverAddsWhileFindOrAddDoes) {
  ShaderRegistry registry;
  // Looking up an unknown name must give null and leave the registry empty, so that a mistyped
  // name cannot turn into an entry.
  EXPECT_EQ(registry.GetShader("light"), nullptr);
  EXPECT_TRUE(registry.GetShaders().empty());
  LogCapture log;
  // A missing name gets an entry with handle 0 and empty paths, plus an error that quotes the
  // name. The capture has to exist before this call to see that error.
  Shader& added = registry.FindOrAdd("light");
  EXPECT_EQ(added.m_shaderProgramHandle, 0u);
  EXPECT_TRUE(added.m_vertexPath.empty());
  EXPECT_TRUE(log.Contains("\"light\"", LogLevel::Error));
  // The same address shows that the lookup returns the stored entry and not a second one.
  EXPECT_EQ(registry.GetShader("light"), &added);
}

TEST(ShaderRegistryLookup, AMissingFolderIsReportedWithoutStopping) {
  ShaderRegistry registry;
  LogCapture log;
  registry.LoadShaders("no/such/folder/");
  EXPECT_TRUE(registry.GetShaders().empty());
  EXPECT_TRUE(log.Contains("no/such/folder/", LogLevel::Error));
}

// An empty fixture that gives the tests needing a GL context a suite of their own; GoogleTest does
// not allow TEST and TEST_F to share a suite name.
class ShaderBuildTest : public GlTest {};

TEST_F(ShaderBuildTest, EveryProgramOfTheGameCompilesAndLinks) {
  ShaderRegistry registry;
  LogCapture log;
  registry.LoadShaders();
  for (const char* name : kPrograms) {
    SCOPED_TRACE(name);
    const Shader* shader = registry.GetShader(name);
    // An assertion, not an expectation, because the next lines dereference the pointer.
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->IsValid());
    EXPECT_EQ(shader->m_vertexPath, std::string("src/Shaders/") + name + ".vert");
  }
  // Together with the loop this makes the folder and kPrograms match exactly: an eleventh program
  // in the folder fails here until its name is added to the list.
  EXPECT_EQ(registry.GetShaders().size(), std::size(kPrograms));
  // A file without a partner or with another extension is logged as a warning, so a count of zero
  // means that every file in the folder found its pair.
  EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
}

TEST_F(ShaderBuildTest, TheLightProgramOffersItsOneLightModel) {
  ShaderRegistry registry;
  registry.LoadShaders();
  const Shader* light = registry.GetShader("light");
  ASSERT_TRUE(light && light->IsValid());
  const GLuint program = light->m_shaderProgramHandle;
  GLint uniforms = 0;
  // Counts the subroutine uniform locations of the fragment stage. With exactly one,
  // glUniformSubroutinesuiv needs an array of one index.
  glGetProgramStageiv(program, GL_FRAGMENT_SHADER, GL_ACTIVE_SUBROUTINE_UNIFORM_LOCATIONS, &uniforms);
  EXPECT_EQ(uniforms, 1);
  // The two queries report an unknown name differently: GL_INVALID_INDEX for a subroutine, -1 for
  // a subroutine uniform.
  EXPECT_NE(glGetSubroutineIndex(program, GL_FRAGMENT_SHADER, "computeDirectionalLight"), GL_INVALID_INDEX);
  EXPECT_NE(glGetSubroutineUniformLocation(program, GL_FRAGMENT_SHADER, "computeLight"), -1);
}

TEST_F(ShaderBuildTest, SamplersAndUniformsTheDrawingCodeSetsAreActive) {
  ShaderRegistry registry;
  registry.LoadShaders();
  struct Case {
    const char* program;
    std::vector<const char*> uniforms;
  };
  // Names are spelled as GL reports them, with struct members and array elements written out. For
  // surface, params[0] and params[5] are both asked for, so the array must reach at least six
  // elements in use. A uniform that is declared but has no effect on the output also fails, since
  // its location is -1.
  const Case cases[] = {
      {"simple", {"M2W", "W2C", "C2P", "uniform_color"}},
      {"uniform_color", {"M2W", "W2C", "C2P", "uniform_color", "shouldRender"}},
      {"texture", {"M2W", "W2C", "C2P", "texture_diffuse1", "shouldRender"}},
      {"light", {"M2W", "W2C", "C2P", "uniform_color", "light.dir", "light.diffuseColour", "ambient", "exposure",
                 "fogProps.isEnabled", "shouldRender"}},
      {"cubemap", {"M2W", "W2C", "C2P", "cubemap"}},
      {"plane", {"M", "torpedoFired", "texture_diffuse1"}},
      {"fog_composite", {"fogLayer"}},
      {"particle", {"W2C", "C2P", "M2W_", "isFog", "alpha", "fogTexture", "viewport", "enabled", "cameraPos"}},
      {"surface", {"model", "view", "projection", "t", "scale", "params[0].amp", "params[5].phase", "skybox",
                   "noiseTexture", "cameraPos", "waterColour", "light.dir", "light.diffuse", "exposure"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Shader* shader = registry.GetShader(c.program);
    ASSERT_TRUE(shader && shader->IsValid());
    for (const char* uniform : c.uniforms) EXPECT_NE(shader->GetUniformLocation(uniform), -1) << uniform;
  }
}

TEST_F(ShaderBuildTest, ABrokenProgramIsReportedByFileAndStaysInvalid) {
  ScratchFolder folder;
  folder.Write("good.vert", kVertex);
  folder.Write("good.frag", kFragment);
  // The vertex stage is sound, so the failure comes from the undeclared name in the fragment
  // stage, and the log must name broken.frag.
  folder.Write("broken.vert", kVertex);
  folder.Write("broken.frag", "#version 440 core\nout vec4 colour;\nvoid main() { colour = undefinedThing; }\n");
  // Each stage compiles by itself. The fragment stage reads an input that the vertex stage does
  // not write, so the pair fails at the link step.
  folder.Write("unlinked.vert", "#version 440 core\nout vec3 onlyHere;\nvoid main() { gl_Position = vec4(0.0); }\n");
  folder.Write("unlinked.frag",
               "#version 440 core\nin vec4 neverWritten;\nout vec4 colour;\nvoid main() { colour = neverWritten; }\n");
  folder.Write("notes.txt", "stray");
  ShaderRegistry registry;
  LogCapture log;
  registry.LoadShaders(folder.Path());

  ASSERT_NE(registry.GetShader("good"), nullptr);
  EXPECT_TRUE(registry.GetShader("good")->IsValid());
  // A failed program keeps its entry: the lookup succeeds and the handle marks it as unusable.
  ASSERT_NE(registry.GetShader("broken"), nullptr);
  EXPECT_EQ(registry.GetShader("broken")->m_shaderProgramHandle, Shader::kInvalidHandle);
  EXPECT_TRUE(log.Contains(folder.Path() + "broken.frag", LogLevel::Error));
  EXPECT_TRUE(log.Contains("undefinedThing", LogLevel::Error));
  ASSERT_NE(registry.GetShader("unlinked"), nullptr);
  EXPECT_FALSE(registry.GetShader("unlinked")->IsValid());
  EXPECT_TRUE(log.Contains("does not link", LogLevel::Error));
  EXPECT_TRUE(log.Contains("notes.txt", LogLevel::Warn));
  EXPECT_EQ(registry.GetShader("notes"), nullptr);
}

TEST_F(ShaderBuildTest, UniformsTheProgramLacksAreSkipped) {
  ScratchFolder folder;
  folder.Write("flat.vert", kVertex);
  folder.Write("flat.frag", kFragment);
  ShaderRegistry registry;
  registry.LoadShaders(folder.Path());
  const Shader& flat = *registry.GetShader("flat");
  flat.Use();
  flat.SetUniform("uniform_color", glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
  // Neither of these names is in the program. Setting them must have no effect and raise no GL
  // error, which the glGetError check below confirms for an int and a matrix.
  flat.SetUniform("noSuchUniform", 3);
  flat.SetUniform("alsoMissing", glm::mat4(1.0f));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLfloat colour[4] = {};
  // Reads the value back from the program itself. 0.5 is exact in binary floating point, so plain
  // equality holds.
  glGetUniformfv(flat.m_shaderProgramHandle, flat.GetUniformLocation("uniform_color"), colour);
  EXPECT_EQ(colour[1], 0.5f);
  glUseProgram(0);
}

TEST(ShaderDeathTest, UsingAnInvalidProgramStops) {
  Shader invalid;
  // GoogleTest runs the statement in a child process and matches the text against its error
  // output, so the test process survives.
  EXPECT_DEATH(invalid.Use(), "m_shaderProgramHandle != -1");
}
