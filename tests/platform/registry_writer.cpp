// Test helper: writes one value of a store over and over, as a second process would.
//   registry_writer STORE NAME count N  writes the Integers 1..N; after each write the store
//                                       must parse and hold the value just written (exit 1 if not)
//   registry_writer STORE NAME pad N    writes "gen-I" followed by N "x" for I = 1, 2, ... until
//                                       killed
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Registry.h"
#include "platform/RegistryStoreFile.h"

using namespace veltrane;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: registry_writer STORE NAME count|pad N\n");
    return 2;
  }
  const std::string store = argv[1];
  const std::string name = argv[2];
  const std::string mode = argv[3];
  const long n = std::atol(argv[4]);
  SetRegistryStore(HKEY_CURRENT_USER, store);
  // Each write is a key opened, written and closed: the close stores it.
  TRegistry reg;
  auto storeOne = [&](auto write) {
    return reg.OpenKey("Software\\Veltrane", true) && write() && reg.CloseKey();
  };
  if (mode == "count") {
    for (long i = 1; i <= n; ++i) {
      if (!storeOne([&] { return reg.WriteInteger(name, static_cast<std::int32_t>(i)); })) {
        std::fprintf(stderr, "write %ld of %s failed\n", i, name.c_str());
        return 1;
      }
      const Result<RegistryDocument> document = ReadStoreFile(store);
      if (!document) {
        std::fprintf(stderr, "unparseable after write %ld: %s\n", i,
                     document.error().message.c_str());
        return 1;
      }
      const RegistryValue* value =
          document->FindValue("HKEY_CURRENT_USER\\Software\\Veltrane", name);
      if (!value || value->dword != static_cast<std::uint32_t>(i)) {
        std::fprintf(stderr, "write %ld of %s is not in the store\n", i, name.c_str());
        return 1;
      }
    }
    return 0;
  }
  const std::string pad(static_cast<std::size_t>(n), 'x');
  for (long i = 1;; ++i) {
    if (!storeOne([&] { return reg.WriteString(name, "gen-" + std::to_string(i) + pad); }))
      return 1;
  }
}
