/*
 * Checks the identity code against real files in a temporary folder, with the environment pinned
 * so that the expected names and addresses are known. The fixture tests plant a file or leave it
 * out, call load_user_info, and then compare both the returned value and the bytes on disk, since
 * a load also writes. The plain tests at the end cover the line format, the field reader and the
 * time format without touching the identity file.
 */
#include "app/identity/user_info.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/testing/scoped_env.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnv;
using platform::testing::TempDir;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Creates missing parents, so a test can plant a file before any load has made the folder.
void write_all(const fs::path& p, std::string_view data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

// The mask drops the file-type bits and keeps the permission bits, so the result compares directly
// with 0600 or 0700.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// A private state folder and a known environment for each test.
class UserInfoTest : public ::testing::Test {
 protected:
  fs::path file() const { return tmp_.path() / "state/tarvo-editor/user_info.json"; }

  // Must stay ahead of state_, whose initialiser calls tmp_.path(): members are built in
  // declaration order and destroyed in reverse, so the folder also outlives the variable that
  // points to it.
  TempDir tmp_;
  ScopedEnv state_{"XDG_STATE_HOME", (tmp_.path() / "state").native()};
  ScopedEnv user_{"USER", "ann"};
  ScopedEnv username_{"USERNAME", std::nullopt};
  ScopedEnv hostname_{"HOSTNAME", "desk"};
  ScopedEnv computername_{"COMPUTERNAME", std::nullopt};
};

// The times lie in the past so that a renewed login must differ, and "Ann" differs from the name
// so that a recomputed display name would be noticed.
const UserInfo kStored{"ann", "ann@desk", "0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f", "Ann",
                       "2020-01-02T03:04:05+08:00", "2020-01-03T00:00:00+08:00"};

TEST_F(UserInfoTest, FreshIdentityIsWrittenToAPrivateFile) {
  const UserInfo info = load_user_info();
  EXPECT_EQ(info.name, "ann");
  EXPECT_EQ(info.email, "ann@desk");
  EXPECT_EQ(info.display_name, "ann");
  ASSERT_EQ(info.id.size(), 36u);
  // Index 14 is the version digit: eight digits, a hyphen, four digits and another hyphen come
  // before it.
  EXPECT_EQ(info.id[14], '4');
  EXPECT_EQ(info.created_at, info.last_login);

  EXPECT_EQ(user_info_path(), file());
  EXPECT_EQ(read_all(file()), user_info_line(info));
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_EQ(mode_of(file().parent_path()), 0700u);
}

TEST_F(UserInfoTest, StoredIdentityIsKeptAndOnlyTheLoginTimeChanges) {
  write_all(file(), user_info_line(kStored));
  const UserInfo info = load_user_info();
  UserInfo expected = kStored;
  // The time of the load cannot be predicted, so it is copied from the result; the comparison then
  // pins the other five fields, and the check after it shows that the time did change.
  expected.last_login = info.last_login;
  EXPECT_EQ(info, expected);
  EXPECT_NE(info.last_login, kStored.last_login);
  EXPECT_EQ(read_all(file()), user_info_line(expected));
}

TEST_F(UserInfoTest, MissingKeysBesideAnIdAreKeptEmpty) {
  // An id alone marks the file as usable. The absent fields are not refilled from the environment,
  // although USER and HOSTNAME are set here.
  write_all(file(), R"({"id":"0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f","name":"bob"})");
  const UserInfo info = load_user_info();
  EXPECT_EQ(info.id, "0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f");
  EXPECT_EQ(info.name, "bob");
  EXPECT_EQ(info.email, "");
  EXPECT_EQ(info.display_name, "");
  EXPECT_EQ(info.created_at, "");
}

TEST_F(UserInfoTest, CorruptFilesAreReplacedByANewIdentity) {
  // In turn: an empty id, no keys, an empty file, an id without its closing quote, and a complete
  // id in a file spoilt by one byte that is not UTF-8. The last shows that the whole file is
  // rejected, not just the bad field.
  const std::string corrupt[] = {
      R"({"name":"x","email":"y","id":"","display_name":"x"})",
      "not json at all",
      "",
      R"({"id":"unterminated)",
      std::string(R"({"id":"0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f","name":")") + "\xFF\"}",
  };
  for (const std::string& text : corrupt) {
    write_all(file(), text);
    const UserInfo info = load_user_info();
    EXPECT_EQ(info.name, "ann") << text;
    EXPECT_NE(info.id, "0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f") << text;
    EXPECT_EQ(info.created_at, info.last_login) << text;
    EXPECT_EQ(read_all(file()), user_info_line(info)) << text;
  }
}

TEST_F(UserInfoTest, UnwritableFolderStillGivesAnIdentity) {
  // A regular file occupies the folder's path, so the folder cannot be made; the load hides that
  // failure, while a direct save reports it.
  write_all(tmp_.path() / "state/tarvo-editor", "a file where the folder should be");
  const UserInfo info = load_user_info();
  EXPECT_EQ(info.name, "ann");
  EXPECT_EQ(info.id.size(), 36u);
  auto saved = save_user_info(info);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind(), ofd::OfdError::Kind::kIo);
}

TEST_F(UserInfoTest, PlantedLinkIsReplacedNotFollowed) {
  const fs::path victim = tmp_.path() / "victim";
  write_all(victim, "precious");
  fs::create_directories(file().parent_path());
  fs::create_symlink(victim, file());
  // The read does follow the link, but "precious" holds no id, so a new identity is made; the
  // write then has to replace the link itself and leave its target alone.
  const UserInfo info = load_user_info();
  EXPECT_EQ(read_all(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(file()));
  EXPECT_EQ(read_all(file()), user_info_line(info));
}

TEST_F(UserInfoTest, NameAndHostComeFromTheEnvironment) {
  struct Case {
    std::optional<std::string> user, username, hostname, computername;
    std::string name, display_name, email_prefix;  // "" prefix: user_{id8}@local
  };
  // The third row shows an empty USER still winning over USERNAME, and the fourth an empty
  // HOSTNAME winning over COMPUTERNAME; both lead to the address made from the id. In the last row
  // a USER that is not UTF-8 is passed over.
  const Case cases[] = {
      {std::nullopt, "win", std::nullopt, "PC-1", "win", "win", "win@PC-1"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "user", "user", "user@localhost"},
      {"", "win", "desk", std::nullopt, "", "用户", ""},
      {"ann", std::nullopt, "", "PC-1", "ann", "ann", ""},
      {"bad\xFF", "win", "desk", std::nullopt, "win", "win", "win@desk"},
  };
  for (const Case& c : cases) {
    ScopedEnv u("USER", c.user), un("USERNAME", c.username), h("HOSTNAME", c.hostname),
        cn("COMPUTERNAME", c.computername);
    // Without this the identity stored by the previous case would be loaded and the environment
    // ignored.
    fs::remove(file());
    const UserInfo info = load_user_info();
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.display_name, c.display_name);
    const std::string email = c.email_prefix.empty() ? "user_" + info.id.substr(0, 8) + "@local" : c.email_prefix;
    EXPECT_EQ(info.email, email);
  }
}

TEST_F(UserInfoTest, BackslashesAndQuotesSurviveTheRoundTrip) {
  ScopedEnv u("USER", "dom\\ann \"a\"");
  const UserInfo first = load_user_info();
  const std::string line = read_all(file());
  EXPECT_NE(line.find(R"("name":"dom\\ann \"a\"")"), std::string::npos) << line;
  const UserInfo again = load_user_info();
  EXPECT_EQ(again.name, "dom\\ann \"a\"");
  EXPECT_EQ(again.display_name, "dom\\ann \"a\"");
  EXPECT_EQ(again.email, first.email);
  // USER is unchanged, so the equal name alone would not prove a read from the file; the equal
  // random id does.
  EXPECT_EQ(again.id, first.id);
}

TEST(UserInfoLine, IsOneLineWithTheKeysInOrder) {
  EXPECT_EQ(user_info_line(kStored),
            R"({"name":"ann","email":"ann@desk","id":"0b7e5c1e-3f2a-4d6b-9c8e-1a2b3c4d5e6f",)"
            R"("display_name":"Ann","created_at":"2020-01-02T03:04:05+08:00",)"
            R"("last_login":"2020-01-03T00:00:00+08:00"})");
}

TEST(JsonStringField, ReadsValuesAsWritten) {
  const std::string line = R"({"name":"a\\b\"c\\","email":"x\ny","id":"","empty":"","cut":"abc)";
  struct Case {
    std::string key, value;
  };
  const Case cases[] = {
      {"name", "a\\b\"c\\"},
      {"email", "x\\ny"},  // only \\ and \" are escapes
      {"id", ""},
      {"missing", ""},
      {"cut", ""},  // no closing quote
  };
  for (const Case& c : cases) EXPECT_EQ(json_string_field(line, c.key), c.value) << c.key;
}

TEST(Rfc3339Local, WritesTheLocalOffsetAndTheShortestExactFraction) {
  using namespace std::chrono;
  struct Case {
    const char* tz;
    nanoseconds since_epoch;
    std::string text;
  };
  const auto base = seconds(1700000000);  // 2023-11-14T22:13:20Z
  // POSIX TZ offsets count westwards, so CST-8 lies eight hours east of UTC and 22:13 becomes
  // 06:13 the next day, while NST+3:30 gives 18:43. The last row is one nanosecond before the
  // epoch and exercises the borrow from the seconds.
  const Case cases[] = {
      {"UTC0", base, "2023-11-14T22:13:20+00:00"},
      {"CST-8", base, "2023-11-15T06:13:20+08:00"},
      {"NST+3:30", base, "2023-11-14T18:43:20-03:30"},
      {"UTC0", base + milliseconds(120), "2023-11-14T22:13:20.120+00:00"},
      {"UTC0", base + microseconds(5), "2023-11-14T22:13:20.000005+00:00"},
      {"UTC0", base + nanoseconds(7), "2023-11-14T22:13:20.000000007+00:00"},
      {"UTC0", -nanoseconds(1), "1969-12-31T23:59:59.999999999+00:00"},
  };
  for (const Case& c : cases) {
    ScopedEnv tz("TZ", c.tz);
    // localtime_r need not look at TZ again by itself, so each change is announced to the C
    // library.
    tzset();
    EXPECT_EQ(rfc3339_local(system_clock::time_point(duration_cast<system_clock::duration>(c.since_epoch))),
              c.text)
        << c.tz;
  }
  // The last override has gone out of scope by now; this makes the C library take up the TZ that
  // is in the environment again.
  tzset();
}

}  // namespace
}  // namespace app
