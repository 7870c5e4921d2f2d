#include "platform/DirectoryList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

using support::TempDir;
using support::WriteFile;

std::string Describe(std::vector<DirectoryEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  std::string text;
  for (const DirectoryEntry& e : entries) {
    text += e.name;
    if (e.isDirectory) text += " dir";
    if (e.isHidden) text += " hidden";
    if (e.isSystem) text += " system";
    text += '\n';
  }
  return text;
}

TEST(DirectoryListTest, listDirectory_givesEveryEntryWithItsAttributes) {
  TempDir dir;
  WriteFile(dir / "top/Unit1.pas", "");
  WriteFile(dir / "top/.hidden.pas", "");
  WriteFile(dir / "top/Sub/Unit2.pas", "");
  std::filesystem::create_directories(dir / "top/.git");
  std::filesystem::create_directory_symlink(dir / "top", dir / "top/Loop");
  std::filesystem::create_symlink(dir / "top/Gone.pas", dir / "top/Dangling.pas");
  ASSERT_EQ(mkfifo((dir / "top/pipe").c_str(), 0600), 0);

  EXPECT_EQ(Describe(ListDirectory(dir / "top")),
            ".git dir hidden\n"
            ".hidden.pas hidden\n"
            "Dangling.pas\n"
            "Loop dir\n"
            "Sub dir\n"
            "Unit1.pas\n"
            "pipe system\n");
  EXPECT_TRUE(ListDirectory(dir / "missing").empty());
  EXPECT_TRUE(ListDirectory(dir / "top/Unit1.pas").empty());
}

TEST(DirectoryListTest, listDirectoryNames_givesKindsWithLinksFollowed) {
  TempDir dir;
  WriteFile(dir / "top/Unit1.pas", "");
  WriteFile(dir / "top/.hidden.pp", "");
  std::filesystem::create_directories(dir / "top/Sub");
  std::filesystem::create_directory_symlink(dir / "top/Sub", dir / "top/SubLink");
  std::filesystem::create_symlink(dir / "top/Unit1.pas", dir / "top/FileLink.pas");
  std::filesystem::create_symlink(dir / "top/Gone.pas", dir / "top/Dangling.pas");
  ASSERT_EQ(mkfifo((dir / "top/Pipe.pas").c_str(), 0600), 0);

  const auto names = ListDirectoryNames(dir / "top");
  ASSERT_TRUE(names);
  std::vector<std::string> described;
  for (const DirectoryName& n : *names) {
    const char* kind = n.kind == EntryKind::File        ? "file"
                       : n.kind == EntryKind::Directory ? "dir"
                                                        : "other";
    described.push_back(n.name + " " + kind);
  }
  std::sort(described.begin(), described.end());
  EXPECT_EQ(described, (std::vector<std::string>{".hidden.pp file", "Dangling.pas other",
                                                 "FileLink.pas file", "Pipe.pas other", "Sub dir",
                                                 "SubLink dir", "Unit1.pas file"}));
  const auto sub = DirectoryIdentity(dir / "top/Sub");
  ASSERT_TRUE(sub);
  for (const DirectoryName& n : *names) {
    if (n.kind == EntryKind::Directory) {
      EXPECT_EQ(n.identity, *sub) << n.name;
    }
  }
  EXPECT_FALSE(ListDirectoryNames(dir / "missing"));
  EXPECT_FALSE(ListDirectoryNames(dir / "top/Unit1.pas"));
  EXPECT_TRUE(ListDirectoryNames(dir / "top/Sub").value().empty());
}

TEST(DirectoryListTest, linkToADirectory_hasTheIdentityOfItsTarget) {
  TempDir dir;
  std::filesystem::create_directories(dir / "top/Sub");
  std::filesystem::create_directory_symlink(dir / "top", dir / "top/Sub/Up");
  const auto top = DirectoryIdentity(dir / "top");
  ASSERT_TRUE(top);
  const auto entries = ListDirectory(dir / "top/Sub");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].identity, *top);
  EXPECT_EQ(DirectoryIdentity(dir / "top/Sub/Up"), top);
  EXPECT_NE(DirectoryIdentity(dir / "top/Sub"), top);
  EXPECT_EQ(DirectoryIdentity(dir / "nothing"), std::nullopt);
}

}  // namespace
}  // namespace veltrane
