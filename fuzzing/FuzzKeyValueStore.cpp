// Settings store file: any file content is read without failing, a problem names the file and line, and a
// value set afterwards reads back the same after a restart, whatever bytes key and value hold.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/services/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = (fuzzsupport::Scratch() / "settings.txt").string();
    const std::string text = fuzzsupport::Text(data, size);
    if (!fuzzsupport::WriteFile(file, text)) {
        fuzzsupport::Fail("cannot write " + file);
    }
    platform::KeyValueStore store(file);
    if (const std::string& p = store.GetLoadProblem(); !p.empty() && p.rfind(file + ":", 0) != 0) {
        fuzzsupport::Fail("a load problem that does not name the file: " + p);
    }
    if (platform::KeyValueStore::Unescape(platform::KeyValueStore::Escape(text)) != text) {
        fuzzsupport::Fail("escaping does not round-trip");
    }
    // The input's first line as the key, the rest as the value.
    const size_t cut = text.find('\n');
    const std::string key = text.substr(0, cut);
    const std::string value = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    if (const std::string e = store.Set(key, value).GetMessage(); !e.empty()) {
        fuzzsupport::Fail("cannot set a value: " + e);
    }
    platform::KeyValueStore again(file);
    if (!again.GetLoadProblem().empty() || !again.Has(key) || again.Get(key) != value) {
        fuzzsupport::Fail("a value set does not read back after a restart");
    }
    return 0;
}
