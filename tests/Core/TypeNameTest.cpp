/*
 * Checks the names given to types: a registered name comes first, otherwise a readable form of the
 * compiler's name is used. Registrations last for the whole process, so each test that registers
 * uses a type of its own.
 */
#include "Core/TypeName.h"

#include <gtest/gtest.h>

namespace {
struct RegisteredThing {};
struct UnregisteredThing {};
template <typename T>
struct Holder {};
}  // namespace

TEST(TypeName, RegisteredNameWinsOverTheCompilersName) {
  RegisterTypeName<RegisteredThing>("Thing");
  EXPECT_EQ(GetCleanTypeName<RegisteredThing>(), "Thing");
  RegisterTypeName<RegisteredThing>("Renamed");
  EXPECT_EQ(GetCleanTypeName<RegisteredThing>(), "Renamed");
}

TEST(TypeName, HasCleanTypeNameFollowsRegistration) {
  // Local to this test, so no other test can have registered it before the first question.
  struct LateThing {};
  // Asking before registering makes the lookup keep a name, which the later registrations must
  // replace.
  const std::string readable = GetCleanTypeName<LateThing>();
  EXPECT_TRUE(HasCleanTypeName(typeid(LateThing), readable));
  EXPECT_FALSE(HasCleanTypeName(typeid(LateThing), "Late"));
  // The name kept from the first question must not outlive a registration.
  RegisterTypeName<LateThing>("Late");
  EXPECT_TRUE(HasCleanTypeName(typeid(LateThing), "Late"));
  EXPECT_FALSE(HasCleanTypeName(typeid(LateThing), readable));
  RegisterTypeName<LateThing>("Later");
  EXPECT_FALSE(HasCleanTypeName(typeid(LateThing), "Late"));
  EXPECT_TRUE(HasCleanTypeName(typeid(LateThing), "Later"));
  // Another type must not match a name registered for LateThing.
  EXPECT_FALSE(HasCleanTypeName(typeid(int), "Later"));
}

TEST(TypeName, UnregisteredTypeGivesItsReadableName) {
  EXPECT_EQ(GetCleanTypeName<UnregisteredThing>(), "(anonymous namespace)::UnregisteredThing");
  EXPECT_EQ(GetCleanTypeName<int>(), "int");
}

TEST(TypeName, StripTypeWords) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // The words are removed inside template arguments too, not just at the start.
  const Case cases[] = {
      {"class GameObject", "GameObject"},
      {"struct LogicComp", "LogicComp"},
      {"class TCreator<class Space>", "TCreator<Space>"},
      {"class Pair<struct A,class B>", "Pair<A,B>"},
      {"Transform", "Transform"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(StripTypeWords(c.input), c.expected);
  }
}
