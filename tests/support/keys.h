// Scripting keys for the headless backend as one readable text.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"

// One key of a table of scripted keys: a plain code, or (extended) 0 followed
// by a scan code.
struct Key {
  uint8_t code;
  bool extended = false;
};
constexpr Key Ext(uint8_t scan) { return {scan, true}; }

inline void Press(Key k) {
  if (k.extended) HeadlessExtendedKey(k.code);
  else HeadlessKey(k.code);
}
inline void Script(const std::vector<Key>& keys) {
  for (Key k : keys) Press(k);
}

// Scripts keys written as text: plain characters as they stand, and the named
// keys <Enter>, <Esc>, <Up>, <Down>, <Left>, <Right>, <Home>, <End>, <PgUp>,
// <PgDn>, <Ins>, <Del>, <Back>. "<Down>3" scripts Down, then the digit 3.
inline void Keys(std::string_view script) {
  struct Named {
    std::string_view name;
    bool extended;
    uint8_t code;
  };
  // clang-format off
  static const Named named[] = {
      {"<Enter>", false, KeyEnter}, {"<Esc>", false, KeyEsc},     {"<Back>", false, KeyBackspace},
      {"<Up>", true, ScanUp},       {"<Down>", true, ScanDown},   {"<Left>", true, ScanLeft},
      {"<Right>", true, ScanRight}, {"<Home>", true, ScanHome},   {"<End>", true, ScanEnd},
      {"<PgUp>", true, ScanPgUp},   {"<PgDn>", true, ScanPgDn},   {"<Ins>", true, ScanIns},
      {"<Del>", true, ScanDel},
  };
  // clang-format on
  while (!script.empty()) {
    bool matched = false;
    for (const Named& key : named) {
      if (script.substr(0, key.name.size()) != key.name) continue;
      Press({key.code, key.extended});
      script.remove_prefix(key.name.size());
      matched = true;
      break;
    }
    if (matched) continue;
    HeadlessKey(uint8_t(script.front()));
    script.remove_prefix(1);
  }
}
