// What the browser test holds the page to, from the headless backend:
//   web_reference pictures WALK_FILE OUTPUT_DIRECTORY [POLLS]
//     for each checkpoint of the walk, the screen after its keys (and those of
//     every checkpoint before it) as binary PPM files, one a blink phase:
//     NAME.c1b1.ppm, NAME.c0b1.ppm, ... (cursor on or off, blinking text on
//     or off); a framebuffer has one, NAME.ppm. The screen is taken once the
//     program has polled POLLS times without a key (0: at the first), so
//     that a simulation can plot once more after its last key.
//   web_reference save CATALOGUE OUTPUT_FILE
//     the bytes SaveBodies writes for the catalogue as loaded.
//   web_reference rate ITERATIONS
//     simulation iterations a second of the shipped catalogue, headless.
// Run it from the directory that holds the shipped SOLAR.CVN. Each picture is
// one run of the whole program in a child process, as the tools that make the
// README's pictures do: the program's state lives in module variables.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue/body_list.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png_writer.h"
#include "platform/screen_render.h"
#include "shell/main_menu.h"
#include "textui/text_windows.h"

namespace {

struct Checkpoint {
  std::string name;
  std::vector<std::string> keys;
};

// "name: key key ..." a line; '#' starts a comment line. A key is a name,
// one character, or '=' and a text typed character by character.
std::vector<Checkpoint> ReadWalk(const std::string& path) {
  std::vector<Checkpoint> walk;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    Checkpoint checkpoint{line.substr(0, colon), {}};
    std::istringstream keys(line.substr(colon + 1));
    std::string key;
    while (keys >> key) checkpoint.keys.push_back(key);
    walk.push_back(checkpoint);
  }
  return walk;
}

const std::map<std::string, uint8_t> PlainKeys = {
    {"Enter", KeyEnter}, {"Escape", KeyEsc}, {"Tab", KeyTab}, {"Backspace", KeyBackspace}, {"Space", ' '},
};
const std::map<std::string, uint8_t> ExtendedKeys = {
    {"ArrowUp", ScanUp}, {"ArrowDown", ScanDown}, {"ArrowLeft", ScanLeft}, {"ArrowRight", ScanRight},
    {"Home", ScanHome},  {"End", ScanEnd},        {"PageUp", ScanPgUp},    {"PageDown", ScanPgDn},
    {"F1", ScanF1},      {"F2", ScanF2},          {"F10", ScanF10},
};

// The touch strip's keys by the names on them (phone.keys), and what the
// page makes of a pinch and of the phone's own keyboard's Backspace and Enter.
const std::map<std::string, uint8_t> StripPlainKeys = {
    {"Esc", KeyEsc},
    {"Enter", KeyEnter},
    {"Tab", KeyTab},
    {"Backspace", KeyBackspace},
    {"Space", ' '},
    {"*", '*'},
    {"Y", 'Y'},
    {"N", 'N'},
    {"soft:Backspace", KeyBackspace},
    {"soft:Enter", KeyEnter},
};
const std::map<std::string, uint8_t> StripExtendedKeys = {
    {"Up", ScanUp},     {"Down", ScanDown}, {"Left", ScanLeft},      {"Right", ScanRight},
    {"Home", ScanHome}, {"End", ScanEnd},   {"PgUp", ScanPgUp},      {"PgDn", ScanPgDn},
    {"Del", ScanDel},   {"Ins", ScanIns},   {"pinch:out", ScanPgUp}, {"pinch:in", ScanPgDn},
};

// A tap on the strip ("tap:NAME", or "tap:NAME*COUNT" for that many), a tap
// on the picture's text cell ("cell:COLUMN,ROW", a left click there) or on a
// pixel of the 640x480 graphics picture ("dot:X,Y"), the phone keyboard's
// keys and a pinch, as the page delivers them: each after a poll of its own,
// as taps come apart, so that a simulation takes every one (it drops what
// comes while it handles a key).
bool ScriptTouch(const std::string& token) {
  std::string name = token;
  int count = 1;
  if (name.starts_with("tap:")) {
    name = name.substr(4);
    if (const size_t star = name.find('*'); star != std::string::npos && star + 1 < name.size()) {
      count = std::stoi(name.substr(star + 1));
      name = name.substr(0, star);
    }
  } else if (name.starts_with("cell:") || name.starts_with("dot:")) {
    const bool dot = name[0] == 'd';
    int across = 0, down = 0;
    if (std::sscanf(name.c_str() + (dot ? 4 : 5), "%d,%d", &across, &down) != 2) return false;
    MouseEvent click;
    click.action = MouseAction::Press;
    click.button = MouseButton::Left;
    click.column = dot ? across * ScreenColumns / 640 + 1 : across;
    click.row = dot ? down * ScreenRows / 480 + 1 : down;
    if (dot) {
      click.x = across;
      click.y = down;
    }
    HeadlessMouse(click, 1);
    return true;
  }
  for (int i = 0; i < count; ++i) {
    if (auto plain = StripPlainKeys.find(name); plain != StripPlainKeys.end()) HeadlessKey(plain->second, 1);
    else if (auto extended = StripExtendedKeys.find(name); extended != StripExtendedKeys.end())
      HeadlessExtendedKey(extended->second, 1);
    else return false;
  }
  return true;
}

// Keys reach the program at its first poll, as a key typed during the
// browser's wait for the slot of one iteration does.
bool Script(const std::string& key) {
  // The page's speed controls change the pacing only, which headless has not.
  if (key == "Slower" || key == "Faster") return true;
  if (auto plain = PlainKeys.find(key); plain != PlainKeys.end()) {
    HeadlessKey(plain->second, 0);
  } else if (auto extended = ExtendedKeys.find(key); extended != ExtendedKeys.end()) {
    HeadlessExtendedKey(extended->second, 0);
  } else if (key.size() == 1) {
    HeadlessKey(uint8_t(key[0]), 0);
  } else if (key[0] == '=') {
    for (size_t i = 1; i < key.size(); ++i) HeadlessKey(uint8_t(key[i]), 0);
  } else if (key.find(':') == std::string::npos || !ScriptTouch(key)) {
    std::fprintf(stderr, "unknown key '%s'\n", key.c_str());
    return false;
  }
  return true;
}

bool WritePpm(const RgbImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
  const bool written = std::fwrite(image.rgb.data(), 1, image.rgb.size(), file) == image.rgb.size();
  return std::fclose(file) == 0 && written;
}

// The screen as the page draws it: text at 9 dots a cell. A PNG beside, for
// the person who reads a failed run.
bool WriteScreen(const std::string& base) {
  std::string error;
  WritePng(RenderScreen(9), base + ".png", 1.0, error);
  if (InGraphicsMode()) return WritePpm(RenderFrameBuffer(), base + ".ppm");
  for (int cursor = 0; cursor < 2; ++cursor)
    for (int blink = 0; blink < 2; ++blink) {
      const std::string path = base + ".c" + std::to_string(cursor) + "b" + std::to_string(blink) + ".ppm";
      if (!WritePpm(RenderTextPage(9, cursor != 0, blink != 0), path)) return false;
    }
  return true;
}

int Picture(const std::vector<Checkpoint>& walk, size_t upTo, const std::string& directory,
            uint64_t idlePolls) {
  HeadlessOptions options;
  options.idlePollLimit = idlePolls;  // the screen is taken at the poll after these without a key
  HeadlessStart(options);
  for (size_t i = 0; i <= upTo; ++i)
    for (const std::string& key : walk[i].keys)
      if (!Script(key)) return 1;
  try {
    InitTextWindows();
    RunMainMenu();
    std::fprintf(stderr, "%s: the program ended before the picture\n", walk[upTo].name.c_str());
    return 1;
  } catch (const NoKeyQueued&) {
    if (HeadlessScriptLeft() != 0) {
      std::fprintf(stderr, "%s: keys left over\n", walk[upTo].name.c_str());
      return 1;
    }
    return WriteScreen(directory + "/" + walk[upTo].name) ? 0 : 1;
  }
}

int Pictures(const std::string& walkFile, const std::string& directory, uint64_t idlePolls) {
  const std::vector<Checkpoint> walk = ReadWalk(walkFile);
  if (walk.empty()) {
    std::fprintf(stderr, "no checkpoints in %s\n", walkFile.c_str());
    return 1;
  }
  for (size_t i = 0; i < walk.size(); ++i) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(Picture(walk, i, directory, idlePolls));
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s: no picture\n", walk[i].name.c_str());
      return 1;
    }
  }
  return 0;
}

int Save(const std::string& catalogue, const std::string& output) {
  BodyList list = nullptr;
  if (LoadBodies(catalogue, list).status != LoadStatus::Loaded) return 1;
  const int status = SaveBodies(output, list).status == SaveStatus::Saved ? 0 : 1;
  ReleaseList(list);
  return status;
}

int Rate(unsigned long iterations) {
  HeadlessOptions options;
  options.idlePollLimit = iterations;
  HeadlessStart(options);
  HeadlessKey(KeyEnter, 0);  // "Simulate", the menu's first choice
  const auto start = std::chrono::steady_clock::now();
  try {
    InitTextWindows();
    RunMainMenu();
    return 1;
  } catch (const NoKeyQueued&) {}
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f\n", double(iterations) / seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "pictures" && (argc == 4 || argc == 5))
    return Pictures(argv[2], argv[3], argc == 5 ? std::stoul(argv[4]) : 0);
  if (command == "save" && argc == 4) return Save(argv[2], argv[3]);
  if (command == "rate" && argc == 3) return Rate(std::stoul(argv[2]));
  std::fprintf(stderr,
               "usage: web_reference pictures WALK DIR [POLLS] | save CATALOGUE FILE | rate ITERATIONS\n");
  return 2;
}
