/*
 * Exercises the resource manager from registering importers through lookup, caching and refusal to
 * preloading whole folders. The fixture registers fake importers that write down each path they
 * are given, so the length of that list tells a cached answer from a new import. Later tests use
 * the manager's own importers on shipped files and on scratch folders; the shipped files are
 * opened relative to the working directory, which must be the repository root. The last test
 * redirects the working directory and the log sink for the whole process and puts both back.
 */
#include "Resources/ResourceMgr.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Model/Mesh.h"
#include "Model/Texture.h"
#include "Resources/ListFilesRecursive.h"
#include "support/LogCapture.h"
#include "support/LoopbackAudio.h"
#include "support/ScratchFolder.h"

namespace {
struct Note {
  std::string path;
};

// Records every path it is asked for; gives nothing for paths containing "broken".
class RecordingImporter : public IResourceImporter {
 public:
  // Keeps a reference, so the list must live for as long as Import can be called.
  explicit RecordingImporter(std::vector<std::string>& calls) : m_calls(calls) {}
  std::unique_ptr<IResource> Import(const std::string& path) override {
    // Written down before the outcome is decided, so failed imports are counted as well.
    m_calls.push_back(path);
    if (path.find("broken") != std::string::npos) return nullptr;
    return std::make_unique<TResource<Note>>(std::make_unique<Note>(Note{path}));
  }
  void Release() override {}

 private:
  std::vector<std::string>& m_calls;
};

class ResourceMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypeName<Note>("Note");
    // Both importers share one list of calls. The mixed-case ".Note" is left unregistered, which
    // the extension test relies on.
    for (const char* extension : {".note", ".NOTE"})
      manager.RegisterImporter("Note", extension, std::make_unique<RecordingImporter>(calls));
  }
  // Gives null for an expired resource as well as for one of another type, since the cast of a
  // null pointer is null. The local shared pointer ends with the call, so the result is usable
  // only while the manager keeps the resource.
  Note* Get(const std::string& path) {
    const auto resource = manager.GetResource("Note", path).lock();
    const auto* typed = dynamic_cast<TResource<Note>*>(resource.get());
    return typed ? typed->Get() : nullptr;
  }

  ResourceMgr manager;
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(ResourceMgrTest, ImportsOnceAndServesTheCachedResourceAfterwards) {
  Note* first = Get("data/a.note");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->path, "data/a.note");
  // Compares the pointer and not the path, so an equal but newly imported note would fail.
  EXPECT_EQ(Get("data/a.note"), first);
  manager.LoadResource("Note", "data/a.note");
  EXPECT_EQ(calls, std::vector<std::string>{"data/a.note"});
  // Two spellings of one file are two resources.
  EXPECT_NE(Get("data/./a.note"), first);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ResourceMgrTest, AFailedImportIsRememberedAsEmptyAndNeverRetried) {
  EXPECT_TRUE(manager.GetResource("Note", "data/broken.note").expired());
  EXPECT_TRUE(manager.GetResource("Note", "data/broken.note").expired());
  manager.LoadResource("Note", "data/broken.note");
  EXPECT_EQ(calls.size(), 1u);
  // The failure leaves an entry under its path, unlike a refused extension, which leaves none.
  EXPECT_EQ(manager.GetManager("Note").count("data/broken.note"), 1u);
}

TEST_F(ResourceMgrTest, TheImporterIsChosenByTheExactExtension) {
  struct Case {
    const char* path;
    bool imported;
  };
  // Only the part from the last dot counts: "x.note.txt" is a .txt file and "x.txt.note" a .note
  // file. A name such as ".note", with nothing before the dot, has no extension.
  const Case cases[] = {
      {"data/x.note", true},  {"data/x.NOTE", true},        {"data/x.Note", false}, {"data/.note", false},
      {"data/x", false},      {"data/x.note.txt", false},   {"data/x.txt.note", true},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts each path with an empty list, so the count below belongs to this path alone.
    calls.clear();
    EXPECT_EQ(manager.IsSupported("Note", c.path), c.imported);
    EXPECT_EQ(Get(c.path) != nullptr, c.imported);
    // A refused path is not stored and not asked for again.
    EXPECT_EQ(Get(c.path) != nullptr, c.imported);
    EXPECT_EQ(calls.size(), c.imported ? 1u : 0u);
    EXPECT_EQ(manager.GetManager("Note").count(c.path), c.imported ? 1u : 0u);
    // The quotes make the match cover the whole path; "data/x.note" would otherwise also be found
    // in a warning about "data/x.note.txt".
    EXPECT_EQ(log.Contains(std::string("\"") + c.path + "\"", LogLevel::Warn), !c.imported);
  }
}

TEST_F(ResourceMgrTest, UnknownTypesAreRefusedOnceWithoutFailing) {
  LogCapture log;
  EXPECT_FALSE(manager.IsSupported("Sound", "data/sfx/a.wav"));
  EXPECT_TRUE(manager.GetResource("Sound", "data/sfx/a.wav").expired());
  EXPECT_TRUE(manager.GetResource("Sound", "data/sfx/a.wav").expired());
  EXPECT_TRUE(manager.GetManager("Sound").empty());
  // One warning in total for all the requests above, not one per request.
  EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
}

TEST_F(ResourceMgrTest, APayloadOfAnotherTypeIsNotHandedOut) {
  EXPECT_NE(manager.GetPayload<Note>("data/a.note"), nullptr);
  // The fixture has no importer for textures, and the note already stored under this path must not
  // be handed out in its place.
  EXPECT_EQ(manager.GetPayload<Texture>("data/a.note"), nullptr);
}

TEST_F(ResourceMgrTest, PreloadImportsEveryFileUnderTheFolderAsItsType) {
  ScratchFolder folder;
  folder.Write("top.note", "");
  folder.Write("deeper/inner.note", "");
  folder.Write("deeper/readme.txt", "");
  LogCapture log;
  manager.PreloadFolder(folder.Path(), "Note");
  // Sorted because the order in which a directory lists its files is unspecified.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{folder.Path() + "deeper/inner.note", folder.Path() + "top.note"}));
  EXPECT_FALSE(log.Contains("readme.txt", LogLevel::Warn)) << "a companion file is skipped quietly";
  // Skipped quietly during the preload, the same file is still refused when asked for directly.
  EXPECT_TRUE(manager.GetResource("Note", folder.Path() + "deeper/readme.txt").expired());
}

TEST_F(ResourceMgrTest, PreloadOfAMissingFolderIsReportedAndSkipped) {
  LogCapture log;
  manager.PreloadFolder("data/no_such_folder/", "Note");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains("data/no_such_folder/", LogLevel::Error));
}

TEST(ListFilesRecursive, SpellsEachFileAsTheFolderFollowedByItsRelativePath) {
  ScratchFolder folder;
  folder.Write("a.obj", "");
  folder.Write("sub/b.obj", "");
  // An empty folder must add nothing to the list, which holds files only.
  std::filesystem::create_directories(folder.Path() + "empty");
  std::vector<std::string> files = ListFilesRecursive(folder.Path());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{folder.Path() + "a.obj", folder.Path() + "sub/b.obj"}));
}

TEST(ResourceMgrDeathTest, MalformedOrRepeatedRegistrationsStopTheProgram) {
  std::vector<std::string> calls;
  ResourceMgr manager;
  manager.RegisterImporter("Note", ".note", std::make_unique<RecordingImporter>(calls));
  // A null importer does not stop the program; its extension simply stays unsupported.
  manager.RegisterImporter("Note", ".other", nullptr);
  EXPECT_TRUE(manager.IsSupported("Note", "x.note"));
  EXPECT_FALSE(manager.IsSupported("Note", "x.other"));
  // The death check runs its statement in a child process, so this manager is unchanged and the
  // test can go on using it.
  EXPECT_DEATH(manager.RegisterImporter("Note", ".note", std::make_unique<RecordingImporter>(calls)),
               "second importer");
  // Empty, without a dot, with two leading dots, and with a dot inside. A path's extension starts
  // at its last dot, so the last two could not match any path.
  for (const char* extension : {"", "note", "..note", ".no.te"}) {
    SCOPED_TRACE(extension);
    EXPECT_DEATH(manager.RegisterImporter("Note", extension, std::make_unique<RecordingImporter>(calls)),
                 "malformed extension");
  }
  // The same extension under another type is fine.
  manager.RegisterImporter("Other", ".note", std::make_unique<RecordingImporter>(calls));
  EXPECT_TRUE(manager.IsSupported("Other", "x.note"));
}

TEST(ResourceMgrImporters, SoundsImportFromMp3AndWavOnly) {
  ResourceMgr manager;
  manager.RegisterImporters();
  struct Case {
    const char* path;
    bool supported;
  };
  const Case cases[] = {{"data/sfx/Cannon_Shoot.mp3", true}, {"data/music/Menu.wav", true},
                        {"data/sfx/a.WAV", false}, {"data/sfx/a.ogg", false}, {"data/sfx/.wav", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(manager.IsSupported("Sound", c.path), c.supported);
  }
}

TEST(ResourceMgrImporters, MeshesAndTexturesImportWithoutAGlContext) {
  // Other tests of this process may have made a context current.
  GLFWwindow* previous = glfwGetCurrentContext();
  // Detaches the context for this thread, so the imports below have to work without one. It is
  // made current again at the end.
  glfwMakeContextCurrent(nullptr);
  ResourceMgr manager;
  manager.RegisterImporters();
  const Mesh* cube = manager.GetPayload<Mesh>("data/meshes/cube.obj");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->path, "data/meshes/cube.obj");
  ASSERT_EQ(cube->subMeshes.size(), 1u);
  // Six sides of two triangles with three corners each make 36; the vertices are not shared, so
  // there are as many as indices.
  EXPECT_EQ(cube->GetVertices().size(), 36u);
  EXPECT_EQ(cube->subMeshes[0].indices.size(), 36u);

  const Texture* noise = manager.GetPayload<Texture>("data/textures/noise.png");
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->path, "data/textures/noise.png");
  EXPECT_EQ(noise->width, 256);
  EXPECT_EQ(noise->channels, 3);
  // OpenGL never generates the texture name 0, so 0 shows that the pixels were read but nothing
  // was uploaded.
  EXPECT_EQ(noise->id, 0u);
  glfwMakeContextCurrent(previous);
}

TEST(ResourceMgrImporters, BrokenFilesAreReportedByNameAndGiveEmptyResources) {
  ScratchFolder folder;
  const auto badImage = folder.Write("bad.png", "not an image");
  // The face refers to vertices 1 to 3, but the file defines none.
  const auto badMesh = folder.Write("bad.obj", "f 1 2 3\nthis is no mesh\n");
  ResourceMgr manager;
  manager.RegisterImporters();
  LogCapture log;
  EXPECT_EQ(manager.GetPayload<Texture>(badImage), nullptr);
  EXPECT_EQ(manager.GetPayload<Mesh>(badMesh), nullptr);
  EXPECT_EQ(manager.GetPayload<Mesh>("data/meshes/missing.obj"), nullptr);
  EXPECT_TRUE(log.Contains(badImage, LogLevel::Error));
  EXPECT_TRUE(log.Contains(badMesh, LogLevel::Error));
  EXPECT_TRUE(log.Contains("data/meshes/missing.obj", LogLevel::Error));
}

TEST(ResourceMgrImporters, PreloadAllFindsTheFixedAssets) {
  ResourceMgr manager;
  manager.RegisterImporters();
  manager.PreloadAll();
  const auto& meshes = manager.GetManager<Mesh>();
  for (const char* path : {"data/meshes/cube.obj", "data/meshes/plane.obj", "data/meshes/sphere.obj"}) {
    SCOPED_TRACE(path);
    // Must hold before at() is called, which throws for an absent key. A failed import is stored
    // as well, so the null check that follows is needed too.
    ASSERT_EQ(meshes.count(path), 1u);
    EXPECT_NE(meshes.at(path), nullptr);
  }
  const auto& textures = manager.GetManager<Texture>();
  for (const char* path : {"data/textures/fog.png", "data/textures/cubemaps/sky_5.png"}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(textures.count(path), 1u);
    EXPECT_NE(textures.at(path), nullptr);
  }
}

namespace {
// Sounds are decoded on the preload's workers; the sound system's buffers are made on the calling thread, in
// folder order (music, then effects), so a damaged file is still refused with one line naming it, in turn.
TEST(ResourceMgrImporters, PreloadedSoundsAreMadeInFolderOrderOnTheCallingThread) {
  ScratchFolder folder;
  for (const char* name : {"data/music/a.wav", "data/sfx/b.wav", "data/sfx/sub/c.wav"})
  {
    folder.Write(name, "");  // makes its folders
    ASSERT_TRUE(LoopbackAudio::WriteSine(folder.File(name), 440.0, 0.25)) << name;
  }
  // Broken files are spread over both folders and a subfolder, so a wrong order of refusals shows.
  // Two of them have an mp3 name although they begin like a WAV file.
  for (const char* name : {"data/music/broken1.wav", "data/music/broken2.mp3", "data/sfx/broken3.wav",
                           "data/sfx/sub/broken4.mp3", "data/sfx/broken5.wav"})
    folder.Write(name, std::string("RIFF\xff\xff\xff\x7f") + name);
  // The preload uses fixed relative folders, so the scratch folder has to become the working
  // directory. This affects the whole process.
  const std::filesystem::path repository = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());

  LoopbackAudio loopback;
  ASSERT_TRUE(loopback.IsOpen());
  AudioManager& audio = AudioManager::GetInstance();
  // Remembers whether this test starts the sound system, so that one already running is not shut
  // down at the end.
  const bool started = audio.GetSystem() == nullptr;
  audio.StartUp(loopback.Output());
  ASSERT_NE(audio.GetSystem(), nullptr);

  std::vector<std::string> expectedRefusals;
  // Lists with ListFilesRecursive and does not sort, because the order itself is what is checked.
  for (const char* soundFolder : {"data/music/", "data/sfx/"})
    for (const std::string& path : ListFilesRecursive(soundFolder))
      if (path.find("broken") != std::string::npos) expectedRefusals.push_back(path);
  std::vector<std::string> refusals;
  bool allOnThisThread = true;
  const std::thread::id caller = std::this_thread::get_id();
  // The sink captures local variables by reference, so it must be replaced before they go out of
  // scope.
  Log::Sink previous = Log::SetSink([&](LogChannel, LogLevel level, const std::string& line) {
    if (level < LogLevel::Error || line.find("Sound file") == std::string::npos) return;
    allOnThisThread = allOnThisThread && std::this_thread::get_id() == caller;
    // A file reported twice is added twice, which breaks the comparison at the end.
    for (const std::string& path : expectedRefusals)
      if (line.find("\"" + path + "\"") != std::string::npos) refusals.push_back(path);
  });
  {
    // The inner block destroys the manager before the audio system may be shut down below.
    ResourceMgr manager;
    manager.RegisterImporters();
    manager.PreloadAll();
    for (const char* path : {"data/music/a.wav", "data/sfx/b.wav", "data/sfx/sub/c.wav"}) {
      SCOPED_TRACE(path);
      const Sound* sound = manager.GetPayload<Sound>(path);
      ASSERT_NE(sound, nullptr);
      ASSERT_NE(sound->sound, nullptr);
      // A quarter of a second was written, which is a quarter of the sample rate in frames.
      EXPECT_EQ(sound->sound->GetFrameCount(), LoopbackAudio::kSampleRate / 4);
      EXPECT_EQ(sound->sound->GetChannelCount(), 1);
    }
    // Still runs under the sink: a failed sound that was tried and reported again here would add a
    // second entry to the refusals.
    for (const std::string& path : expectedRefusals) EXPECT_EQ(manager.GetPayload<Sound>(path), nullptr) << path;
  }
  Log::SetSink(std::move(previous));
  EXPECT_EQ(refusals, expectedRefusals);
  EXPECT_TRUE(allOnThisThread);

  if (started) audio.Shutdown();
  // Leaves the scratch folder before its object goes out of scope, and lets later tests find data/
  // again.
  std::filesystem::current_path(repository);
}
}  // namespace
