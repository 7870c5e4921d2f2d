// Building the world: files, directories, registry values and the host's state.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/RegistryStoreFile.h"
#include "script/Session.h"

namespace veltrane::script {

namespace {

namespace fs = std::filesystem;

// The body of the heredoc that the word "<<MARK" announces.
std::vector<std::string> Heredoc(Session& session, Words& words, std::string_view command) {
  // For "<<END" the body is read with the closing mark "END". A bare "<<" is refused, as it names
  // no closing line.
  const std::string mark = words.Expect("<<MARK");
  words.End();
  if (!mark.starts_with("<<") || mark.size() == 2) {
    session.Fail(std::string(command) + ": expected <<MARK, not \"" + mark + "\"");
  }
  std::optional<std::vector<std::string>> body = session.Source().ReadHeredoc(mark.substr(2));
  // Fail must not return here: the next line dereferences body, which is empty in this case.
  if (!body) session.Fail("the script ends before the line \"" + mark.substr(2) + "\"");
  return std::move(*body);
}

void CreateParentDirectories(Session& session, const fs::path& path) {
  std::error_code ec;
  // A bare name such as "a.txt" has no parent path and needs no directory. Directories that
  // already exist are no error to create_directories.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) session.Fail("cannot create the directory of " + path.string() + ": " + ec.message());
}

void File(Session& session, Words& words) {
  const std::string path = words.Expect("path");
  const std::vector<std::string> lines = Heredoc(session, words, "file");
  // The directories are made only after the heredoc has been read, so a malformed command leaves
  // nothing on disk.
  CreateParentDirectories(session, path);
  // Binary mode keeps the "\r\n" below as written; text mode on Windows would turn it into
  // "\r\r\n".
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  // Closing flushes the stream, so the test after it also sees an error that shows up only in the
  // last write. A failed open is caught by the same test.
  out.close();
  if (!out) session.Fail("cannot write " + path);
}

void Dir(Session& session, Words& words) {
  const std::string path = words.Rest();
  if (path.empty()) session.Fail("missing path");
  std::error_code ec;
  // Makes missing parents as well and accepts a directory that is already there, so the command
  // can be repeated.
  fs::create_directories(path, ec);
  if (ec) session.Fail("cannot create " + path + ": " + ec.message());
}

// Reads the whole command into an optional value first and changes the store in one
// UpdateStoreFile call at the end, so a wrong kind or number fails before the store is touched.
void Registry(Session& session, Words& words) {
  const RegistryRoot root = ExpectScope(session, words);
  const std::string store = session.StorePath(root);
  const std::string key = words.Expect("key");
  std::optional<std::string> name = words.Next();
  if (!name) {
    if (key != "broken") session.Fail("missing value name");
    // Opening for output empties the file, so this text replaces the whole store. When a value
    // name follows, "broken" is a key like any other.
    std::ofstream(store, std::ios::binary) << "this is no registry store\n";
    return;
  }
  const std::string fullKey = RegistryKeyPath(root, key);
  const std::string kind = words.Expect("dword, string or delete");
  // Stays empty for delete; the update below takes an empty value as the order to remove the name.
  std::optional<RegistryValue> value;
  if (kind == "dword") {
    // Signed and unsigned spellings are both accepted. The cast below wraps modulo 2^32, so -1 is
    // stored as 4294967295.
    const long long n = words.ExpectNumber("the dword", INT32_MIN, UINT32_MAX);
    words.End();
    value = RegistryValue::Dword(static_cast<std::uint32_t>(n));
  } else if (kind == "string") {
    value = RegistryValue::String(words.Rest());
  } else if (kind == "delete") {
    words.End();
  } else {
    // This too relies on Fail not returning: an unknown kind would otherwise go on with no value
    // and be carried out as a delete.
    session.Fail("the value is dword N, string TEXT or delete, not \"" + kind + "\"");
  }
  const Result<RegistryDocument> stored = UpdateStoreFile(store, [&](RegistryDocument& doc) {
    if (!value) return doc.RemoveValue(fullKey, *name);
    doc.SetValue(fullKey, *name, *value);
    return true;
  });
  if (!stored) session.Fail("registry: " + stored.error().message);
}

void HostProject(Session& session, Words& words) {
  session.World().SetProjectName(words.Rest());
}

void HostUnit(Session& session, Words& words) {
  // The path is taken in a statement of its own because C++ does not fix the order in which call
  // arguments are evaluated; with both reads inside the call, Rest could run before Expect.
  std::string path = words.Expect("path");
  session.World().AddProjectUnit(std::move(path), words.Rest());
}

void HostOpen(Session& session, Words& words) {
  const std::string path = words.Rest();
  if (path.empty()) session.Fail("missing path");
  if (const Status opened = session.World().OpenFromDisk(path); !opened)
    session.Fail(opened.error().message);
}

void HostBuffer(Session& session, Words& words) {
  const std::string path = words.Expect("path");
  const std::vector<std::string> lines = Heredoc(session, words, "host buffer");
  std::string text;
  // The line break goes between lines, not after the last one: "a" and "b" give "a\r\nb", where
  // the file command would also end the text with "\r\n". An empty body gives an empty buffer.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += "\r\n";
    text += lines[k];
  }
  session.World().SetBuffer(path, std::move(text));
}

// Shared by the commands that act on an open file, so that they fail with the same message before
// the world is changed.
std::string OpenPath(Session& session, Words& words) {
  const std::string path = words.Rest();
  if (!session.World().IsOpen(path)) session.Fail(path + " is not open");
  return path;
}

void HostCurrent(Session& session, Words& words) {
  session.World().SetCurrent(OpenPath(session, words));
}

void HostClose(Session& session, Words& words) {
  session.World().Close(OpenPath(session, words));
}

void HostNoCurrent(Session& session, Words& words) {
  words.End();
  session.World().SetNoCurrent();
}

void HostCursor(Session& session, Words& words) {
  // The upper bounds here and for the column are those of the target types, so the casts lose
  // nothing.
  const auto line = static_cast<std::int32_t>(words.ExpectNumber("line", 1, INT32_MAX));
  const auto col = static_cast<std::int16_t>(words.ExpectNumber("column", 1, INT16_MAX));
  words.End();
  const std::string current = session.World().CurrentFile();
  if (current.empty()) session.Fail("no file is current");
  session.World().SetCursor(current, {col, line});
}

void HostViewSize(Session& session, Words& words) {
  const auto cols = static_cast<int>(words.ExpectNumber("columns", 1, INT16_MAX));
  const auto rows = static_cast<int>(words.ExpectNumber("rows", 1, INT16_MAX));
  words.End();
  session.World().SetViewSize({cols, rows});
}

void HostScreen(Session& session, Words& words) {
  const auto height = static_cast<int>(words.ExpectNumber("height", 1, 100000));
  std::optional<int> colorDepth;
  // The depth is optional, hence Next and a separate ParseNumber instead of ExpectNumber. "768"
  // alone leaves colorDepth empty, while "768 16" sets it to 16.
  if (const std::optional<std::string> depth = words.Next()) {
    const std::optional<long long> bits = ParseNumber(*depth, 1, 64);
    if (!bits) session.Fail("the colour depth must be 1 to 64 bits, not \"" + *depth + "\"");
    colorDepth = static_cast<int>(*bits);
  }
  words.End();
  session.World().SetScreen(height, colorDepth);
}

void HostShowSourceFails(Session& session, Words& words) {
  const std::string path = words.Rest();
  if (path.empty()) session.Fail("missing path");
  session.World().SetShowSourceFails(path);
}

void HostMenu(Session& session, Words& words) {
  const std::string kind = words.Expect("none or nogoto");
  words.End();
  if (kind == "none") {
    session.World().SetMainMenu(ScriptWorld::MenuKind::None);
  } else if (kind == "nogoto") {
    session.World().SetMainMenu(ScriptWorld::MenuKind::WithoutGoTo);
  } else {
    session.Fail("host menu takes none or nogoto, not \"" + kind + "\"");
  }
}

void HostNoTools(Session& session, Words& words) {
  words.End();
  session.World().OfferNoToolServices();
}

}  // namespace

// Appends to the commands already in the list and does not look for a name that is there twice. A
// new handler needs a row here to be reachable by name.
void AddWorldCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {{"file", File},
                                   {"dir", Dir},
                                   {"registry", Registry},
                                   {"host project", HostProject},
                                   {"host unit", HostUnit},
                                   {"host open", HostOpen},
                                   {"host buffer", HostBuffer},
                                   {"host current", HostCurrent},
                                   {"host close", HostClose},
                                   {"host nocurrent", HostNoCurrent},
                                   {"host cursor", HostCursor},
                                   {"host viewsize", HostViewSize},
                                   {"host screen", HostScreen},
                                   {"host showsource-fails", HostShowSourceFails},
                                   {"host menu", HostMenu},
                                   {"host notools", HostNoTools}});
}

}  // namespace veltrane::script
