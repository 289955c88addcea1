// Arbitrary bytes as a menu file and a text file: loading them must end in the
// files' own alerts or in sound tables, never in a write outside them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HL_MENUS.H"
#include "HL_TYPES.H"

#include "FUZZ_SUPPORT.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"

namespace {

// Every text the read wrote ends inside its field (the menus above those it wrote are
// clear).
void check_tables()
{
    const int written = mnu.menus_written > 0 ? mnu.menus_written - 1 : MENU_COUNT;
    for (int m = 0; m < written && m < MENU_COUNT; m++) {
        if (std::memchr(mnu.menu_name[m], 0, sizeof mnu.menu_name[m]) == nullptr) std::abort();
        for (int i = 0; i < MENU_ITEMS; i++)
            if (std::memchr(mnu.item_name[m][i], 0, sizeof mnu.item_name[m][i]) == nullptr) std::abort();
    }
    for (int t = 0; t < TEXT_COUNT; t++)
        if (std::memchr(lng.text[t], 0, sizeof lng.text[t]) == nullptr) std::abort();
}

}  // namespace

// The first byte picks the language (bit 0: Korean); a zero byte then parts the menu
// file from the text file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    const bool korean = data[0] & 1;
    const std::uint8_t *rest = data + 1;
    const std::size_t n = size - 1;
    const std::uint8_t *split = static_cast<const std::uint8_t *>(std::memchr(rest, 0, n));
    const std::size_t menu_size = split ? static_cast<std::size_t>(split - rest) : n;
    const std::uint8_t *text = split ? split + 1 : rest + n;
    const std::size_t text_size = static_cast<std::size_t>(rest + n - text);

    fuzz_fresh_memory();
    const char *lang = korean ? "korean" : "english";
    IO_memory_file((std::string("/kv_memory/menus/") + lang + "/Vantrel.txt").c_str(), rest, menu_size);
    IO_memory_file((std::string("/kv_memory/text/") + lang + "/Vantrel.txt").c_str(), text, text_size);
    std::snprintf(men_path, sizeof men_path, "/kv_memory/menus/");
    std::snprintf(txt_path, sizeof txt_path, "/kv_memory/text/");
    app_id = APP_VANTREL;
    lang_loaded = korean ? 5 : 0;
    try {
        VEZEZU_read_menus("Vantrel.txt");
    } catch (const fatal_alert &) {
    }
    check_tables();
    try {
        VEZEZU_read_texts("Vantrel.txt");
    } catch (const fatal_alert &) {
    }
    check_tables();
    return 0;
}
