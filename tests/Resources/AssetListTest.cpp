// Checks the shipped content under data/: every asset the game asks for by name is there with
// exactly that name, every mesh is drawable without indices and finds its materials and textures,
// and every sound decodes, is short enough and never reaches full scale.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Paths the game code opens by name (meshes, effects, music).
const char* const kNamedAssets[] = {
    "data/meshes/KV_MR_Chalice.obj",
    "data/meshes/KV_MR_Chalice_2.obj",
    "data/meshes/KV_MR_Chalice_3.obj",
    "data/meshes/KV_MR_Chalice_4.obj",
    "data/meshes/KV_MR_Chalice_5.obj",
    "data/meshes/KV_MR_Chalice_6.obj",
    "data/meshes/cannon_ball.obj",
    "data/meshes/our_torpedo.obj",
    "data/meshes/cube_not_centered.obj",
    "data/meshes/hud_background.obj",
    "data/meshes/flecha.obj",
    "data/meshes/CannonShotHUD.obj",
    "data/meshes/MortarShotHUD.obj",
    "data/meshes/TrirremeBarrelHUD.obj",
    "data/meshes/TrirremeDashHUD.obj",
    "data/meshes/FrigateShotHUD.obj",
    "data/meshes/FrigateTorpedoHUD.obj",
    "data/meshes/PhantomDiveHUD.obj",
    "data/meshes/JunkFireworkHUD.obj",
    "data/meshes/JunkFlamethrower.obj",
    "data/meshes/ResumeGameOff.obj",
    "data/meshes/ReturnToMainMenuOff.obj",
    "data/meshes/RestartGameOff.obj",
    "data/meshes/VsyncOn.obj",
    "data/meshes/VsyncOff.obj",
    "data/meshes/FullscreenOn.obj",
    "data/meshes/FullscreenOff.obj",
    "data/meshes/MuteMusicOn.obj",
    "data/meshes/MuteMusicOff.obj",
    "data/meshes/MuteEffectsOn.obj",
    "data/meshes/MuteEffectsOff.obj",
    "data/meshes/phantom_button.obj",
    "data/meshes/frigate_button.obj",
    "data/meshes/galleon_button.obj",
    "data/meshes/trirreme_button.obj",
    "data/meshes/junk_button.obj",
    "data/meshes/phantom_with_sails.obj",
    "data/meshes/frigate.obj",
    "data/meshes/galleon_with_sails.obj",
    "data/meshes/our_trirreme.obj",
    "data/meshes/junk_with_sails.obj",
    "data/meshes/phantomControls.obj",
    "data/meshes/frigateControls.obj",
    "data/meshes/galleonControls.obj",
    "data/meshes/triremeControls.obj",
    "data/meshes/junkControls.obj",
    "data/meshes/phantomKeyboard.obj",
    "data/meshes/frigateKeyboard.obj",
    "data/meshes/galleonKeyboard.obj",
    "data/meshes/triremeKeyboard.obj",
    "data/meshes/junkKeyboard.obj",
    "data/sfx/Aim_Cannon.mp3",
    "data/sfx/Aim_Mortar.mp3",
    "data/sfx/Barrel_Explosion.mp3",
    "data/sfx/Barrel_Shooting.mp3",
    "data/sfx/Cannon_Shoot.mp3",
    "data/sfx/Challice_Pickup.mp3",
    "data/sfx/Damaged.mp3",
    "data/sfx/Firework.mp3",
    "data/sfx/Frigate_moving.mp3",
    "data/sfx/Guardian_Shoot.mp3",
    "data/sfx/Junk_FlameThrower.mp3",
    "data/sfx/Mortar_Shoot.mp3",
    "data/sfx/Phantom_Dive.mp3",
    "data/sfx/Phantom_UnderWater.mp3",
    "data/sfx/Sail_Initial.mp3",
    "data/sfx/Sailing.mp3",
    "data/sfx/Sails.mp3",
    "data/sfx/Tilt.mp3",
    "data/sfx/torpedo_beeps.mp3",
    "data/sfx/Torpedo_Explosion.mp3",
    "data/sfx/Torpedo_Launch.mp3",
    "data/sfx/Trirreme_Paddling.mp3",
    "data/sfx/Turret_Shoot.mp3",
    "data/sfx/Wind.mp3",
    "data/sfx/Carraca.mp3",
    "data/sfx/Change_Cannon.mp3",
    "data/sfx/Torpedo_Beeps.mp3",
    "data/sfx/Wick.mp3",
    "data/sfx/Menu_move.mp3",
    "data/sfx/Menu_select.mp3",
    "data/sfx/Menu_back.mp3",
    "data/music/Main_Menu.mp3",
    "data/music/Combat.wav",
};

// The engine's primitive meshes are drawn in flat colours and need no material library.
const std::set<std::string> kMeshesWithoutMaterials = {"cube.obj", "plane.obj", "sphere.obj"};

// A missing folder gives an empty set, where the directory iterator would throw, so the assets
// expected in it are reported by name. The names are spelled as the file system stores them.
std::set<std::string> FileNamesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Looks at the folder itself, not at subfolders, and compares the extension exactly, dot and case
// included. A missing folder gives an empty list.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  // The iterator's order is unspecified; sorting keeps failure reports the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Each entry brings its own leading line break, so the list starts below the message it is
// appended to.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n  " + line;
  return out;
}

// Materials of one MTL file, each with the texture files it names.
std::map<std::string, std::vector<std::string>> ReadMaterials(const fs::path& mtl) {
  std::map<std::string, std::vector<std::string>> materials;
  std::ifstream in(mtl);
  std::string line, current;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "newmtl") {
      words >> current;
      // The bare lookup creates the entry, so a material without textures still counts as defined.
      // Without it CheckMesh would report such a material as not in its library.
      materials[current];
    } else if (keyword.rfind("map_", 0) == 0) {
      // Options may stand between the keyword and the file name, so the last word is taken:
      // "map_Bump -bm 0.5 rock.png" gives rock.png. Texture names therefore must not contain
      // spaces.
      std::string token, last;
      while (words >> token) last = token;
      materials[current].push_back(last);
    }
  }
  return materials;
}

// Resolves a 1-based (or negative, relative) OBJ index to a 0-based one; -1 when out of range.
long Resolve(long index, long count) {
  // With 8 elements, -1 becomes 8 and then 7, the last one, while -8 becomes 1 and then 0. Index 0
  // is valid in neither form and falls out of the range check.
  if (index < 0) index = count + 1 + index;
  return (index >= 1 && index <= count) ? index - 1 : -1;
}

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The order of the arguments decides the direction: x cross y is (0, 0, 1), y cross x is (0, 0,
// -1).
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// One face corner: indices into the position and normal lists, -1 where the corner has none.
struct Corner {
  long position = -1;
  long normal = -1;
};

// What the checks need from one OBJ file.
struct ObjFile {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  // Texture coordinates are only counted, because the checks need the valid index range and not
  // the values.
  long uvs = 0;
  // Holds the corners whose indices resolved, so a face with a refused corner is shorter here than
  // in the file.
  std::vector<std::vector<Corner>> faces;
  std::vector<std::string> libraries;
  // A set, so a missing material is reported once per mesh however often it is selected.
  std::set<std::string> usedMaterials;
  // Entries start with the line number; CheckMesh puts the file name in front.
  std::vector<std::string> problems;
};

// Reads the file in one pass and resolves indices against the elements read so far, so a face may
// refer only to elements above it. A file that cannot be opened gives an empty result, which
// CheckMesh reports as having no faces.
ObjFile ReadObj(const fs::path& path) {
  ObjFile obj;
  std::ifstream in(path);
  std::string line;
  long lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "v" || keyword == "vn") {
      Vec3 v;
      // A line with fewer than three numbers leaves the missing ones at 0.
      words >> v.x >> v.y >> v.z;
      (keyword == "v" ? obj.positions : obj.normals).push_back(v);
    } else if (keyword == "vt") {
      ++obj.uvs;
    } else if (keyword == "mtllib") {
      std::string library;
      words >> library;
      obj.libraries.push_back(library);
    } else if (keyword == "usemtl") {
      std::string material;
      words >> material;
      obj.usedMaterials.insert(material);
    } else if (keyword == "f") {
      std::vector<Corner> face;
      std::string text;
      while (words >> text) {
        // v, v/t, v//n or v/t/n; an empty field is allowed, a present one must point at an element
        const long counts[] = {static_cast<long>(obj.positions.size()), obj.uvs, static_cast<long>(obj.normals.size())};
        // Slots follow the text: position, texture coordinate, normal. The middle one is
        // range-checked and then dropped.
        long resolved[3] = {-1, -1, -1};
        bool ok = true;
        std::istringstream fields(text);
        std::string field;
        // Splitting "5//2" gives "5", "" and "2", which fill slots 0 and 2 and leave slot 1 at -1.
        for (int k = 0; k < 3 && std::getline(fields, field, '/'); ++k) {
          // Only the second and third field may be left out. An empty position goes on to strtol,
          // which gives 0, and Resolve refuses that.
          if (field.empty() && k > 0) continue;
          resolved[k] = Resolve(std::strtol(field.c_str(), nullptr, 10), counts[k]);
          ok = ok && resolved[k] >= 0;
        }
        if (!ok) {
          // The bad corner is dropped, so one mistake can give two entries: "f 1 2 99" in a file
          // with three positions reports the index and then a face with 2 corners.
          obj.problems.push_back(std::to_string(lineNumber) + ": index out of range in " + text);
          continue;
        }
        face.push_back({resolved[0], resolved[2]});
      }
      if (face.size() != 3)
        obj.problems.push_back(std::to_string(lineNumber) + ": face with " + std::to_string(face.size()) + " corners");
      // Stored even when it is no triangle, so each user of the list has to check the size.
      obj.faces.push_back(face);
    }
  }
  return obj;
}

// Problems of one OBJ file: non-triangle faces, bad indices, normals against the winding,
// missing materials or textures.
std::vector<std::string> CheckMesh(const fs::path& path) {
  const std::string name = path.filename().string();
  const ObjFile obj = ReadObj(path);
  std::vector<std::string> problems;
  for (const auto& problem : obj.problems) problems.push_back(name + ":" + problem);
  if (obj.faces.empty()) problems.push_back(name + ": no faces");

  // the winding decides the front side; a normal pointing behind it lights the face from the wrong side
  long against = 0;
  for (const auto& face : obj.faces) {
    // Already reported by ReadObj; skipping it also keeps the accesses to corners 1 and 2 in
    // range.
    if (face.size() != 3) continue;
    // A corner kept by ReadObj has a resolved position, so unlike the normal it needs no test for
    // -1.
    const Vec3& a = obj.positions[face[0].position];
    // The cross product of two edges from the first corner points to the side from which the
    // corners run counter-clockwise.
    const Vec3 n = Cross(Minus(obj.positions[face[1].position], a), Minus(obj.positions[face[2].position], a));
    // A face with almost no area has no usable direction. The squared length is compared, so 1e-16
    // stands for a length of 1e-8.
    if (Dot(n, n) < 1e-16) continue;
    for (const auto& corner : face)
      if (corner.normal >= 0 && Dot(n, obj.normals[corner.normal]) <= 0) {
        // Counts the face once, at its first bad corner. A normal exactly at right angles to the
        // face gives 0 and counts as bad too.
        ++against;
        break;
      }
  }
  if (against > 0)
    problems.push_back(name + ": " + std::to_string(against) + " faces with normals against their winding");

  if (obj.libraries.empty() && kMeshesWithoutMaterials.count(name) == 0)
    problems.push_back(name + ": no material library");
  // Merges all libraries of the mesh; when two define the same material, the one named later wins.
  std::map<std::string, std::vector<std::string>> materials;
  for (const auto& library : obj.libraries) {
    // The library is looked up beside the mesh, whereas texture names further down are used as
    // written, relative to the working directory.
    const fs::path mtl = path.parent_path() / library;
    if (!fs::is_regular_file(mtl)) {
      problems.push_back(name + ": material library " + library + " is missing");
      continue;
    }
    for (auto& [material, textures] : ReadMaterials(mtl)) materials[material] = textures;
  }
  for (const auto& material : obj.usedMaterials) {
    const auto found = materials.find(material);
    if (found == materials.end()) {
      // Without any library the cause has been reported once above, or is excused for the
      // primitives, so it is not repeated for each material.
      if (!obj.libraries.empty()) problems.push_back(name + ": material " + material + " is not in its library");
      continue;
    }
    for (const auto& texture : found->second)
      if (!fs::is_regular_file(texture)) problems.push_back(name + ": texture " + texture + " is missing");
  }
  return problems;
}

// When opened is false only the error text is filled in. Samples of several channels are
// interleaved.
struct Decoded {
  bool opened = false;
  std::string error;
  double seconds = 0;
  int channels = 0;
  std::vector<short> samples;
};

Decoded Decode(const fs::path& path) {
  Decoded out;
  // libsndfile expects a zeroed info structure when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    // There is no handle to ask after a failed open, so the library's last general error is read.
    out.error = sf_strerror(nullptr);
    return out;
  }
  out.opened = true;
  out.channels = info.channels;
  out.seconds = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
  // A frame holds one sample per channel: 1000 stereo frames need 2000 shorts.
  out.samples.resize(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t read = sf_read_short(file, out.samples.data(), static_cast<sf_count_t>(out.samples.size()));
  // The header may promise more than the decoder delivers. Cutting to what was read keeps a tail
  // of zeros out of the checks, and a negative result becomes an empty list.
  out.samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)));
  sf_close(file);
  return out;
}

// Works in int because -32768 has no positive counterpart in a short; here it gives 32768. An
// empty list gives 0.
int Peak(const std::vector<short>& samples) {
  int peak = 0;
  for (short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(AssetList, EveryNamedAssetExistsWithExactlyThatName) {
  // One listing per folder, so a folder is read once however many assets are looked up in it.
  std::map<fs::path, std::set<std::string>> listings;
  std::vector<std::string> missing;
  for (const char* asset : kNamedAssets) {
    const fs::path path(asset);
    auto listing = listings.find(path.parent_path());
    if (listing == listings.end())
      listing = listings.emplace(path.parent_path(), FileNamesIn(path.parent_path())).first;
    // compared against the folder listing, so a file that differs only in case does not count
    if (listing->second.count(path.filename().string()) == 0) missing.push_back(asset);
  }
  EXPECT_TRUE(missing.empty()) << "missing:" << Joined(missing);
}

// Needs a file system that tells upper from lower case; elsewhere the two names would be one file
// and one of the counts would be 0.
TEST(AssetList, TorpedoBeepsExistInBothSpellings) {
  const auto names = FileNamesIn("data/sfx");
  EXPECT_EQ(names.count("torpedo_beeps.mp3"), 1u);
  EXPECT_EQ(names.count("Torpedo_Beeps.mp3"), 1u);
}

TEST(AssetList, MeshesAreTrianglesWithTheirMaterialsAndTextures) {
  const auto meshes = FilesWithExtension("data/meshes", ".obj");
  // A missing or empty folder would otherwise pass as a folder without problems.
  ASSERT_FALSE(meshes.empty());
  std::vector<std::string> problems;
  for (const auto& mesh : meshes) {
    const auto found = CheckMesh(mesh);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(AssetList, SoundsDecodeWithinTheirLengthAndBelowFullScale) {
  struct Case {
    const char* folder;
    const char* extension;
    double minSeconds;
    double maxSeconds;
  };
  const Case cases[] = {
      {"data/sfx", ".mp3", 0.05, 4.0},
      {"data/music", ".mp3", 5.0, 30.0},
      {"data/music", ".wav", 5.0, 30.0},
  };
  for (const auto& c : cases) {
    // A row that matches no file passes; the presence of sounds is the business of the named-asset
    // test.
    for (const auto& file : FilesWithExtension(c.folder, c.extension)) {
      SCOPED_TRACE(file.string());
      const Decoded sound = Decode(file);
      // Ends the whole test, so files after the first one that fails to open are not looked at.
      ASSERT_TRUE(sound.opened) << sound.error;
      EXPECT_GE(sound.seconds, c.minSeconds);
      EXPECT_LE(sound.seconds, c.maxSeconds);
      ASSERT_FALSE(sound.samples.empty());
      const int peak = Peak(sound.samples);
      // 32767 is the largest value of a short, so a single sample at either end of the range
      // fails.
      EXPECT_LT(peak, 32767) << "clipped";
      EXPECT_GT(peak, 3000) << "nearly silent";
    }
  }
}

TEST(AssetList, LoopsJoinTheirEndToTheirStartWithoutAJump) {
  const char* const loops[] = {
      "data/music/Combat.wav",
      "data/music/Main_Menu.mp3",
      "data/sfx/Sailing.mp3",
      "data/sfx/Frigate_moving.mp3",
      "data/sfx/Trirreme_Paddling.mp3",
      "data/sfx/Junk_FlameThrower.mp3",
      "data/sfx/Phantom_UnderWater.mp3",
      "data/sfx/Wind.mp3",
  };
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    const Decoded sound = Decode(loop);
    ASSERT_TRUE(sound.opened) << sound.error;
    // With two channels, neighbouring entries would belong to different channels and their
    // difference would be no step of the sound.
    ASSERT_EQ(sound.channels, 1);
    ASSERT_GT(sound.samples.size(), 2u);
    int largestStep = 0;
    for (size_t i = 1; i < sound.samples.size(); ++i)
      largestStep = std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
    // In a loop the last sample is followed by the first. If the largest inner step is 900, a
    // joint of 1200 fails and one of 900 passes.
    const int joint = std::abs(sound.samples.front() - sound.samples.back());
    // a click is a jump larger than any step inside the sound
    EXPECT_LE(joint, largestStep) << "the end does not lead back into the start";
  }
}

}  // namespace
