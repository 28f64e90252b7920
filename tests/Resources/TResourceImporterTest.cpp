#include "Resources/TResourceImporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Audio/AudioSystem.h"
#include "Model/ObjReader.h"
#include "support/LogCapture.h"
#include "support/LoopbackAudio.h"
#include "support/MutatedFiles.h"
#include "support/ScratchFolder.h"

namespace {
// Every mutant of the shipped file goes through import (true when it gave a resource): none may stop the
// program or allocate by its header's claims (the sanitizer build checks), and each one refused is reported
// in exactly one error line naming it.
void ImportEveryMutant(const std::string& shipped, const std::vector<RaisedCount>& counts,
                       const std::function<bool(const std::string& path)>& import) {
  const std::vector<unsigned char> original = ReadBytes(shipped);
  ASSERT_FALSE(original.empty()) << shipped;
  const std::string extension = shipped.substr(shipped.rfind('.'));
  ScratchFolder folder;
  int index = 0;
  for (const MutatedFile& mutant : MutantsOf(original, counts)) {
    SCOPED_TRACE(shipped + ", " + mutant.name);
    const std::string path = folder.File("mutant" + std::to_string(index++) + extension);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mutant.bytes.data()),
                                                static_cast<std::streamsize>(mutant.bytes.size()));
    LogCapture log;
    const bool imported = import(path);
    size_t naming = 0;
    for (const LogCapture::Entry& line : log.Lines())
      naming += line.level >= LogLevel::Error && line.text.find(path) != std::string::npos;
    if (!imported) {
      EXPECT_EQ(naming, 1u) << "a refused file is reported once, by name";
    }
  }
}

TEST(TResourceImporterTest, DamagedSoundsAreRefusedWithOneLine) {
  LoopbackAudio loopback;
  ASSERT_TRUE(loopback.IsOpen());
  AudioSystem system;
  ASSERT_TRUE(system.Init(4, loopback.Output()));
  const auto load = [&](const std::string& path) { return system.CreateSound(path, true) != nullptr; };
  // The WAV's RIFF and data sizes, channels and sample rate; the MP3's frame count in its Info frame.
  ImportEveryMutant("data/music/Combat.wav",
                    {{"RIFF size", 4, 4, false, 0xFFFFFFF0u},
                     {"data size", 40, 4, false, 0xFFFFFFF0u},
                     {"channels", 22, 2, false, 0xFFFFu},
                     {"sample rate", 24, 4, false, 0x7FFFFFFFu}},
                    load);
  const std::vector<unsigned char> mp3 = ReadBytes("data/sfx/Menu_move.mp3");
  const size_t info = FindText(mp3, "Info");
  ImportEveryMutant("data/sfx/Menu_move.mp3",
                    {{"frame count", info + 8, 4, true, 0x7FFFFFFFu}, {"byte count", info + 12, 4, true, 0x7FFFFFFFu}},
                    load);
}

TEST(TResourceImporterTest, DamagedImagesAreRefusedWithOneLine) {
  TResourceImporter<Texture> importer;
  const auto load = [&](const std::string& path) { return importer.Import(path) != nullptr; };
  // The PNG's width and height in its header chunk, and the length of that chunk and of the next.
  const std::vector<unsigned char> png = ReadBytes("data/textures/WindowLogo.png");
  const size_t data = FindText(png, "IDAT");
  ImportEveryMutant("data/textures/WindowLogo.png",
                    {{"width", 16, 4, true, 0x7FFFFFFFu},
                     {"height", 20, 4, true, 0x00FFFFFFu},
                     {"width and height", 16, 4, true, 0x00010000u},
                     {"header chunk length", 8, 4, true, 0x7FFFFFF0u},
                     {"data chunk length", data - 4, 4, true, 0x3FFFFFF0u}},
                    load);
}

TEST(TResourceImporterTest, DamagedMeshesAreRefusedWithOneLine) {
  TResourceImporter<Mesh> importer;
  ImportEveryMutant("data/meshes/cube.obj", {},
                    [&](const std::string& path) { return importer.Import(path) != nullptr; });
  // The game's own reader of the debug sphere never refuses: whatever it reads, it stays inside its lists.
  ImportEveryMutant("data/meshes/cube.obj", {}, [](const std::string& path) {
    LoadObj(path);
    return true;
  });
}
}  // namespace
