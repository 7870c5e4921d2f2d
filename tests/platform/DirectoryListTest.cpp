/*
 * Builds small trees in a temporary directory and checks what the two listing calls report about
 * them: names, kinds, attributes, order and identity. The trees include symbolic links to
 * directories, links to nothing and named pipes, since these are where following a link or
 * classifying an entry can go wrong. The order is checked twice, first on pairs of names through
 * ListedBefore and then on real listings.
 */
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

// Turns entries into one line each, the name followed by its attributes, so that a whole listing
// compares as a single text. The entries are taken by value and sorted by bytes here, which keeps
// the attribute check independent of the listing's own order.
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
  // Loop points back at the directory that holds it, so a listing that descended through links
  // would not end. It must appear once, as a directory.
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
  // A missing directory and a path that is a file both give an empty list here, the same as an
  // empty directory would. ListDirectoryNames tells these cases apart.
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
  // Named like a source file, yet neither a file nor a directory, so the kind has to come from the
  // entry itself and not from its extension.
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
  // Sub and SubLink are the two directories listed, and both must carry the identity of Sub
  // because the link is followed.
  const auto sub = DirectoryIdentity(dir / "top/Sub");
  ASSERT_TRUE(sub);
  for (const DirectoryName& n : *names) {
    if (n.kind == EntryKind::Directory) {
      EXPECT_EQ(n.identity, *sub) << n.name;
    }
  }
  EXPECT_FALSE(ListDirectoryNames(dir / "missing"));
  EXPECT_FALSE(ListDirectoryNames(dir / "top/Unit1.pas"));
  // An empty directory succeeds with no names, unlike the two failures above, which hold no list
  // at all.
  EXPECT_TRUE(ListDirectoryNames(dir / "top/Sub").value().empty());
}

TEST(DirectoryListTest, listedBefore_foldsLettersToUpperCaseAndBreaksTiesByBytes) {
  const struct {
    const char* first;
    const char* second;
  } cases[] = {
      {"alpha", "Beta"},                // letter case does not count
      {"a", "B"},                       //
      {"AB", "a_b"},                    // folded to upper case, "_" comes after the letters
      {"zeta", "_zeta"},                //
      {"ABC", "AbC"},                   // the same folded: by bytes, capitals first
      {"AbC", "abc"},                   //
      {"Unit", "unit1"},                // a prefix first
      {"Unit10", "Unit2"},              // digits are characters, not numbers
      {"-dash", ".dot"},                // names beginning with "." sort by their bytes too
      {".Z", "0"},                      //
      {".a", ".Z"},                     //
      {"zeta", "\xC3\x89mile"},         // bytes from 0x80 after ASCII, unfolded
      {"\xC3\x89mile", "\xC3\xA9mile"}  //
  };
  // Each pair is tried both ways, so a comparison that answers true too often fails as well. The
  // underscore pairs fix the direction of folding: "_" is 0x5F, after "B" (0x42) but before "b"
  // (0x62), so folding to lower case would reverse "AB" and "a_b".
  for (const auto& c : cases) {
    EXPECT_TRUE(ListedBefore(c.first, c.second)) << c.first << " before " << c.second;
    EXPECT_FALSE(ListedBefore(c.second, c.first)) << c.second << " not before " << c.first;
  }
  // A name never comes before itself, as std::sort requires of a comparison.
  EXPECT_FALSE(ListedBefore("same", "same"));
}

// Both listings come out in that order, files and directories together, whatever order the file
// system keeps.
TEST(DirectoryListTest, listings_comeInListingOrder) {
  TempDir dir;
  const std::vector<std::string> expected = {
      ".git", ".hidden.pas", "0",      "AB",    "ABC",  "AbC",   "abc",         "a_b",
      "Unit", "unit1",       "Unit10", "Unit2", "zeta", "_zeta", "\xC3\x89mile"};
  // Made in an order of their own, so that no creation order can pass for the listing's.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // Steps through the 15 names seven at a time: 0, 7, 14, 6, 13 and so on. As 7 and 15 share no
    // factor, each name is made exactly once. If the list grew to a multiple of 7, some names
    // would be skipped.
    const std::string& name = expected[(k * 7) % expected.size()];
    // Makes a mix of kinds: names with a leading "." or capital "U" become directories, the rest
    // files, "unit1" among them. A listing that grouped directories first would then fail.
    if (name.starts_with('.') || name.starts_with('U')) {
      std::filesystem::create_directories(dir / ("top/" + name));
    } else {
      WriteFile(dir / ("top/" + name), "");
    }
  }
  std::vector<std::string> listed;
  for (const DirectoryEntry& entry : ListDirectory(dir / "top")) listed.push_back(entry.name);
  EXPECT_EQ(listed, expected);
  listed.clear();
  const auto withKinds = ListDirectoryNames(dir / "top");
  ASSERT_TRUE(withKinds);
  for (const DirectoryName& entry : *withKinds) listed.push_back(entry.name);
  EXPECT_EQ(listed, expected);
}

TEST(DirectoryListTest, linkToADirectory_hasTheIdentityOfItsTarget) {
  TempDir dir;
  std::filesystem::create_directories(dir / "top/Sub");
  // Up leads from Sub back to its parent, a cycle. Equal identities are what let a caller
  // recognise a directory it has already reached by another path.
  std::filesystem::create_directory_symlink(dir / "top", dir / "top/Sub/Up");
  const auto top = DirectoryIdentity(dir / "top");
  ASSERT_TRUE(top);
  const auto entries = ListDirectory(dir / "top/Sub");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].identity, *top);
  EXPECT_EQ(DirectoryIdentity(dir / "top/Sub/Up"), top);
  // Without this, an identity that was the same for every directory would pass the checks above.
  EXPECT_NE(DirectoryIdentity(dir / "top/Sub"), top);
  EXPECT_EQ(DirectoryIdentity(dir / "nothing"), std::nullopt);
}

}  // namespace
}  // namespace veltrane
