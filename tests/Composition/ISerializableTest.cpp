/*
 * Exercises saving an object to a JSON file and loading it back, including what is left of the
 * object and of the file when a step fails. Buoy supplies the virtual hooks that SaveToFile and
 * LoadFromFile work through, and the fixture registers its type name and owns a scratch folder.
 * Round trips save one buoy and load a second, whose defaults show which fields were read. Failure
 * cases create a LogCapture before the call, then compare the returned FileResult with the log and
 * look for leftover temporary files.
 */
#include "Composition/ISerializable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "Composition/JsonHelpers.h"
#include "Core/TypeName.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;

// A small object with one field of each kind a component stores.
class Buoy : public ISerializable {
 public:
  std::string label = "Buoy";
  float height = 1.5f;
  int32_t bells = 2;
  bool lit = false;
  glm::vec3 pos{0.0f};
  int clears = 0;

  // Non-const operator[] inserts null for a missing key, and the readers leave the field alone on
  // null, so an absent key keeps the default. The order of the reads matters to the failure cases:
  // bells comes before lit, so a bad "lit" throws after bells has already changed.
  void FromJson(nlohmann::json& value) override {
    ReadString(value["label"], label);
    ReadFloat(value["height"], height);
    ReadInt(value["bells"], bells);
    ReadBool(value["lit"], lit);
    ReadVec3(value["pos"], pos);
  }
  void ToJson(nlohmann::json& value) override {
    value["label"] = label;
    value["height"] = height;
    value["bells"] = bells;
    value["lit"] = lit;
    WriteVec3(value["pos"], pos);
  }
  // Counts calls and resets nothing, so a test can tell whether a load got as far as clearing and
  // can still see earlier field values afterwards.
  void Clear() override { ++clears; }
};

class ISerializableFiles : public ::testing::Test {
 protected:
  // The "Rtti Type" value in the saved text comes from this registered name, so it must be in
  // place before a buoy is saved.
  void SetUp() override { RegisterTypeName<Buoy>("Buoy"); }

  std::string PathOf(const std::string& name) const { return m_folder.File(name); }
  std::string Write(const std::string& name, const std::string& text) const { return m_folder.Write(name, text); }
  static std::string Read(const std::string& path) { return ScratchFolder::Read(path); }

  // Must stay declared before m_dir: members are initialised in declaration order, and m_dir's
  // initialiser calls m_folder.
  ScratchFolder m_folder;
  // The folder, for tests that make folders of their own inside it.
  const fs::path m_dir = m_folder.File("");
};

// Keys are in byte order, which puts the capital R of "Rtti Type" ahead of the lowercase names.
// The height is 0.1f widened to double, hence 0.10000000149011612 and not 0.1.
const char* const kSavedBuoy =
    "{\n"
    "    \"Rtti Type\": \"Buoy\",\n"
    "    \"bells\": 3,\n"
    "    \"height\": 0.10000000149011612,\n"
    "    \"label\": \"Bell buoy\",\n"
    "    \"lit\": true,\n"
    "    \"pos\": {\n"
    "        \"x\": 1.0,\n"
    "        \"y\": -2.5,\n"
    "        \"z\": 0.0\n"
    "    }\n"
    "}";
}  // namespace

// The call goes through a base reference, so the stamp must come from the object's real class; the
// label shows that Buoy's own ToJson ran as well.
TEST_F(ISerializableFiles, ToJsonWithTypeStampsTheDynamicType) {
  Buoy buoy;
  ISerializable& serializable = buoy;
  nlohmann::json value;
  serializable.ToJsonWithType(value);
  EXPECT_EQ(value["Rtti Type"], "Buoy");
  EXPECT_EQ(value["label"], "Buoy");
}

TEST_F(ISerializableFiles, SavedTextIsSortedFourSpaceIndentedWithoutFinalNewline) {
  Buoy buoy;
  buoy.label = "Bell buoy";
  buoy.height = 0.1f;
  buoy.bells = 3;
  buoy.lit = true;
  buoy.pos = {1.0f, -2.5f, 0.0f};
  const std::string path = PathOf("buoy.json");
  EXPECT_TRUE(buoy.SaveToFile(path));
  EXPECT_EQ(Read(path), kSavedBuoy);
  // A successful save must not leave its temporary file beside the target.
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  Buoy loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.label, "Bell buoy");
  // Exact comparison holds because widening a float to double loses nothing and the printed digits
  // read back to the same double, which narrows to 0.1f again.
  EXPECT_EQ(loaded.height, 0.1f);
  EXPECT_EQ(loaded.bells, 3);
  EXPECT_TRUE(loaded.lit);
  EXPECT_EQ(loaded.pos, glm::vec3(1.0f, -2.5f, 0.0f));
  EXPECT_EQ(loaded.clears, 1);
}

TEST_F(ISerializableFiles, NonAsciiTextIsSavedUnchanged) {
  Buoy buoy;
  // The bytes c3 a9 are the UTF-8 form of an accented e. The plain e after them is written as \x65
  // because a literal e would be taken as one more digit of the hex escape.
  buoy.label = "Bou\xc3\xa9\x65";
  const std::string path = PathOf("accent.json");
  ASSERT_TRUE(buoy.SaveToFile(path));
  EXPECT_NE(Read(path).find("\"label\": \"Bou\xc3\xa9\x65\""), std::string::npos);
}

TEST_F(ISerializableFiles, LoadKeepsDefaultsForMissingKeysAndIgnoresTrailingText) {
  // Parsing stops after the first complete value, so the words behind the brace do no harm. The
  // null "pos" and the absent "label" and "height" both keep their defaults, without a warning.
  const std::string path = Write("partial.json", R"({"bells": 4, "pos": null} and then some words)");
  Buoy buoy;
  LogCapture log;
  ASSERT_TRUE(buoy.LoadFromFile(path));
  EXPECT_EQ(buoy.bells, 4);
  EXPECT_EQ(buoy.label, "Buoy");
  EXPECT_EQ(buoy.height, 1.5f);
  EXPECT_EQ(buoy.pos, glm::vec3(0.0f));
  EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
}

TEST_F(ISerializableFiles, LoadFailuresAreReportedWithThePath) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    bool cleared;      // whether the object was cleared before the failure
    int32_t bells;     // a read that fails part-way keeps what it read before the error
    const char* reason;
  };
  // A parse error comes before Clear and before any field is read, so the broken JSON leaves bells
  // at 2 although its text holds a 4. A type error is raised while fields are being read, after
  // Clear: bells becomes 4, then "lit" fails.
  const Case cases[] = {
      {"missing file", nullptr, false, 2, "cannot open the file"},
      {"empty file", "", false, 2, "parse_error.101"},
      {"broken JSON", R"({"bells": 4,)", false, 2, "parse_error.101"},
      {"wrong type after a good key", R"({"bells": 4, "lit": 1})", true, 4, "type must be boolean, but is number"},
      {"vector that is not an object", R"({"pos": 5})", true, 2,
       "cannot use operator[] with a string argument with number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.text ? Write("broken.json", c.text) : PathOf("absent.json");
    Buoy buoy;
    // Differs from the default and appears in no case's text, so a reset or a stray read of label
    // would show.
    buoy.label = "Kept";
    LogCapture log;
    const FileResult result = buoy.LoadFromFile(path);
    EXPECT_FALSE(result);
    // rfind with start position 0 can match at the beginning alone, which makes this a "starts
    // with" test.
    EXPECT_EQ(result.error.rfind(path + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(result.error, LogLevel::Error));
    EXPECT_EQ(buoy.clears, c.cleared ? 1 : 0);
    EXPECT_EQ(buoy.label, "Kept");
    EXPECT_EQ(buoy.bells, c.bells);
  }
}

TEST_F(ISerializableFiles, LoadingADirectoryIsReported) {
  Buoy buoy;
  LogCapture log;
  // Whether a directory can be opened as a stream differs between platforms, so the check covers
  // the path prefix and not the reason. Clear must not have run.
  EXPECT_FALSE(buoy.LoadFromFile(m_dir.string()));
  EXPECT_EQ(buoy.clears, 0);
  EXPECT_TRUE(log.Contains(m_dir.string() + ": ", LogLevel::Error));
}

TEST_F(ISerializableFiles, SaveToAPathThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    std::string path;
  };
  // Puts a directory where the first case wants to write its file; it must still be there after
  // the failed save.
  fs::create_directories(m_dir / "folder.json");
  const Case cases[] = {
      {"path is a directory", PathOf("folder.json")},
      {"folder does not exist", PathOf("no/such/folder/level.json")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buoy buoy;
    LogCapture log;
    const FileResult result = buoy.SaveToFile(c.path);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.rfind(c.path + ": ", 0), 0u) << result.error;
    EXPECT_TRUE(log.Contains(result.error, LogLevel::Error));
    EXPECT_FALSE(fs::exists(c.path + ".tmp"));
  }
  EXPECT_TRUE(fs::is_directory(m_dir / "folder.json"));
}

TEST_F(ISerializableFiles, UnprintableTextLeavesTheOldFile) {
  Buoy badText;
  badText.label = "\xff\xfe";  // not UTF-8: the printer refuses it
  const std::string level = Write("level.json", kSavedBuoy);
  LogCapture log;
  const FileResult result = badText.SaveToFile(level);
  EXPECT_FALSE(result);
  // type_error.316 is the JSON library's error for invalid UTF-8 while printing. It must come back
  // as a FileResult and not escape as an exception.
  EXPECT_NE(result.error.find("type_error.316"), std::string::npos) << result.error;
  EXPECT_TRUE(log.Contains(level + ": ", LogLevel::Error));
  EXPECT_EQ(Read(level), kSavedBuoy);
  EXPECT_FALSE(fs::exists(level + ".tmp"));
}

TEST_F(ISerializableFiles, FailedRenameLeavesTheOldFile) {
  // A directory named like the target cannot be replaced by the temporary file; a file already
  // there under the temporary name is overwritten and removed.
  fs::create_directories(m_dir / "scene.json" / "inside");
  const std::string path = PathOf("scene.json");
  // A leftover from an earlier save; it must neither block this one nor survive it.
  Write("scene.json.tmp", "stale");
  Buoy buoy;
  LogCapture log;
  EXPECT_FALSE(buoy.SaveToFile(path));
  EXPECT_TRUE(fs::exists(m_dir / "scene.json" / "inside"));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_TRUE(log.Contains("cannot replace the file", LogLevel::Error));
}

TEST_F(ISerializableFiles, SaveReplacesAnExistingFile) {
  const std::string path = Write("level.json", "old contents that are longer than the new ones, much longer");
  Buoy buoy;
  ASSERT_TRUE(buoy.SaveToFile(path));
  Buoy loaded;
  // Moves the label off its default, so finding "Buoy" after the load proves that the value came
  // from the file.
  loaded.label = "changed";
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.label, "Buoy");
  EXPECT_EQ(Read(path).back(), '}');
}

TEST_F(ISerializableFiles, SaveKeepsThePermissionsOfTheReplacedFile) {
  const std::string path = Write("private.json", "{}");
  // The temporary file takes the place of the old one, so the old permissions have to be carried
  // over to it or they would be lost.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  Buoy buoy;
  ASSERT_TRUE(buoy.SaveToFile(path));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// JSON has no form for infinity or NaN, so both are printed as null and the save still succeeds.
// On loading, null keeps the defaults: height returns as 1.5 and pos.y as 0. The warnings name
// each value by its path inside the document, such as /pos/y.
TEST_F(ISerializableFiles, NonFiniteNumbersAreSavedAsNullWithAWarning) {
  Buoy buoy;
  buoy.height = std::numeric_limits<float>::infinity();
  buoy.pos.y = std::nanf("");
  const std::string path = PathOf("nan.json");
  LogCapture log;
  ASSERT_TRUE(buoy.SaveToFile(path));
  EXPECT_TRUE(log.Contains(path + ": /height is not a finite number", LogLevel::Warn));
  EXPECT_TRUE(log.Contains(path + ": /pos/y is not a finite number", LogLevel::Warn));
  Buoy loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.height, 1.5f);
  EXPECT_EQ(loaded.pos.y, 0.0f);
}
