// The page's shelf of example catalogues: a menu beside the speed controls.
// The catalogues are in the page's file system, where the program looks for
// the examples, with their index; choosing one starts the page again with
// it, as "corvalen NAME" starts the program, and the address keeps the
// choice (?catalogue=NAME), so that a system can be bookmarked or shared.
// Run before the module, after web_page.js.
(function () {
  'use strict';

  const Folder = '@CORVALEN_EXAMPLES_DIR@';
  const Parameter = 'catalogue';
  // Only a bare name of the shelf's form reaches the program, which looks
  // for it in the current directory and then among the examples.
  const ShelfName = /^[A-Za-z0-9_-]{1,30}\.CVN$/i;

  const asked = new URLSearchParams(window.location.search).get(Parameter);
  if (asked && ShelfName.test(asked)) Module.arguments = [asked];

  // Once the user has typed or clicked, the bodies may hold work that a new
  // start would lose without asking. On a touch screen the strip's keys
  // (web_touch.js) type without a keydown.
  let touched = false;
  const touch = () => { touched = true; };
  window.addEventListener('keydown', touch, true);
  const screen = document.getElementById('screen');
  if (screen) screen.addEventListener('pointerdown', touch);
  const strip = document.getElementById('keys');
  if (strip) strip.addEventListener('pointerdown', touch);

  // The index: a heading, then "FILE  DT  what it holds", a line each.
  function readIndex() {
    let text = '';
    try {
      text = FS.readFile(Folder + '/INDEX', { encoding: 'utf8' });
    } catch (e) {
      return [];
    }
    const entries = [];
    for (const line of text.split('\n').slice(1)) {
      const fields = line.match(/^(\S+)\s+(\d+)\s+(.*)$/);
      if (fields) entries.push({ file: fields[1], dtSeconds: +fields[2], what: fields[3] });
    }
    return entries;
  }

  function showMenu() {
    const bar = document.getElementById('bar');
    const entries = readIndex();
    if (!bar || !entries.length) return;
    const menu = document.createElement('select');
    menu.id = 'examples';
    menu.tabIndex = -1;
    menu.title = 'Open an example catalogue (set the time step it names with "Enter dt")';
    const heading = new Option('Examples\u2026', '');
    heading.disabled = true;
    menu.add(heading);
    for (const entry of entries)
      menu.add(new Option(`${entry.file}: ${entry.what} (dt ${entry.dtSeconds} s)`, entry.file));
    // The example the page opened with, or the heading.
    const opened = entries.some(entry => entry.file === asked) ? asked : '';
    menu.value = opened;
    menu.addEventListener('change', () => {
      const file = menu.value;
      menu.blur();
      if (touched && !window.confirm(`Open ${file}? The bodies now in Corvalen are replaced; ` +
          'save them first ("Save Bodies") to keep them.')) {
        menu.value = opened;
        return;
      }
      const address = new URL(window.location.href);
      address.searchParams.set(Parameter, file);
      // The catalogue the address held (web_share.js) is no longer shown.
      address.hash = '';
      window.location.assign(address.href);
    });
    bar.appendChild(menu);
    window.corvalen.examples = entries.map(entry => entry.file);
  }

  // The embedded files are in place only once the runtime is (a preRun of
  // ours would run before the one that writes them).
  const initialised = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (initialised) initialised();
    showMenu();
  };
})();
