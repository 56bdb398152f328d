// The page on a phone, upright (390x844) and on its side (844x390), in
// headless Chromium with touch: the walk of phone.keys with taps and the
// phone keyboard's typed characters only, no key event, held at every
// checkpoint to the headless renderer's picture after the same steps (a tap
// on a body's mark among them); the strip of keys beside the picture and the
// page's layout; the saved file the bytes the program writes natively; Quit.
// And after a tap on the strip alone, an example asks before it opens.
//   node phone_test.js PAGE WEB_REFERENCE WORK_DIR
// WEB_REFERENCE is the native tool that makes the reference pictures. Prints
// what it measured as JSON on its last line; exits non-zero on the first
// failure.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const support = require('./page_support');
const { cellPoint, fail, titleShown, waitInPage } = support;

const [pagePath, webReference, workDir] = process.argv.slice(2);

// The catalogue the walk starts from, kept in the browser as a save would
// keep it: one body, disabled, so that the body the walk adds runs alone.
const PhoneCatalogue = [
  'Rock', '0 ; enabled', '7 ; color', ' 1.00000000000000E+0020 ; mass', ' 1.00000000000000E+0005 ; radius',
  ' 1.00000000000000E+0011 ; x position', ' 0.00000000000000E+0000 ; y position',
  ' 0.00000000000000E+0000 ; z position', ' 0.00000000000000E+0000 ; x velocity',
  ' 0.00000000000000E+0000 ; y velocity', ' 0.00000000000000E+0000 ; z velocity', '',
].join('\r\n');
// Three bodies without mass, so that they stand still: the picture after a
// tap on a mark is the same however many steps ran before it.
const TapCatalogue = [['Alpha', 14, '0.00000000000000E+0000', '0.00000000000000E+0000'],
  ['Beta', 12, '4.00000000000000E+0010', '3.00000000000000E+0010'],
  ['Gamma', 10, '1.00000000000000E+0011', '0.00000000000000E+0000']].map(([name, colour, x, y]) => [
  name, '1 ; enabled', `${colour} ; color`, ' 0.00000000000000E+0000 ; mass', ' 1.00000000000000E+0005 ; radius',
  ` ${x} ; x position`, ` ${y} ; y position`, ' 0.00000000000000E+0000 ; z position',
  ' 0.00000000000000E+0000 ; x velocity', ' 0.00000000000000E+0000 ; y velocity',
  ' 0.00000000000000E+0000 ; z velocity', ''].join('\r\n')).join('');
const SavedName = 'PHONE2.CVN';
// Polls the headless program makes after the last step before its picture:
// a simulation plots once more after a key, as the page shows it.
const ReferencePolls = '3';

function makeReference() {
  const dir = path.join(workDir, 'phone-reference');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'PHONE.CVN'), PhoneCatalogue, 'latin1');
  fs.writeFileSync(path.join(dir, 'TAP.CVN'), TapCatalogue, 'latin1');
  fs.copyFileSync(path.join(__dirname, '..', '..', 'SOLAR.CVN'), path.join(dir, 'SOLAR.CVN'));
  childProcess.execFileSync(path.resolve(webReference), ['pictures', path.join(__dirname, 'phone.keys'), '.', ReferencePolls],
    { cwd: dir, stdio: ['ignore', 'inherit', 'inherit'] });
  // Unless the tap on Beta's mark centres the view on it where the program
  // runs headless, the page's matching picture would prove nothing.
  if (fs.readFileSync(path.join(dir, 'still.ppm')).equals(fs.readFileSync(path.join(dir, 'centred.ppm'))))
    fail('the tap on a mark changes nothing in the headless run');
  return dir;
}

async function box(page, selector) {
  return page.$eval(selector, e => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// The strip's key named so (its aria-label), tapped.
async function tapKey(page, name) {
  const at = await page.$eval(`#keys button[aria-label="${name}"]`, e => {
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }).catch(() => fail(`no key ${name} in the strip`));
  await page.touchscreen.tap(at[0], at[1]);
}

// The middle of pixel (x, y) of the 640x480 graphics picture on the canvas.
async function dotPoint(page, x, y) {
  const r = await box(page, '#screen');
  return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480];
}

// Two fingers on the picture's middle, moving twice as far apart (out) or
// half as far: one zoom step.
async function pinch(session, page, out) {
  const r = await box(page, '#screen');
  const x = r.left + r.width / 2, y = r.top + r.height / 2;
  const points = gap => [{ x: x - gap, y, id: 1 }, { x: x + gap, y, id: 2 }];
  const [from, to] = out ? [30, 60] : [60, 30];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  for (let step = 1; step <= 6; ++step)
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + (to - from) * step / 6) });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The phone's keyboard is up: the text area has the focus.
async function expectKeyboard(page, what) {
  await waitInPage(page, `the phone's keyboard for ${what}`, () => document.activeElement &&
    document.activeElement.id === 'typing');
}

async function step(page, session, token) {
  if (token.startsWith('tap:')) {
    const [name, count] = token.slice(4).split('*');
    for (let i = 0; i < (+count || 1); ++i) await tapKey(page, name);
  } else if (token.startsWith('cell:') || token.startsWith('dot:')) {
    const dot = token.startsWith('dot:');
    const [across, down] = token.slice(dot ? 4 : 5).split(',').map(Number);
    const [x, y] = await (dot ? dotPoint : cellPoint)(page, across, down);
    await page.touchscreen.tap(x, y);
  } else if (token.startsWith('=')) {
    await expectKeyboard(page, token.slice(1));
    for (const ch of token.slice(1)) await page.keyboard.sendCharacter(ch);
  } else if (token === 'soft:Backspace' || token === 'soft:Enter') {
    await expectKeyboard(page, token);
    // What the phone's own keys give the text area: an input event, no key.
    await page.evaluate(enter => document.execCommand(enter ? 'insertLineBreak' : 'delete'), token === 'soft:Enter');
  } else if (token === 'pinch:out' || token === 'pinch:in') {
    await pinch(session, page, token === 'pinch:out');
  } else {
    fail(`unknown step ${token}`);
  }
}

// The strip beside the picture, never over it; keys a finger can hit; the
// picture in 4:3, the full width when upright; nothing to scroll.
async function checkLayout(page, viewport) {
  const layout = await page.evaluate(() => {
    const r = e => e.getBoundingClientRect();
    const keys = [...document.querySelectorAll('#keys button')];
    return {
      screen: r(document.getElementById('screen')).toJSON(),
      strip: r(document.getElementById('keys')).toJSON(),
      lowestKey: Math.min(...keys.map(k => r(k).height)),
      labels: keys.map(k => k.getAttribute('aria-label')),
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
      touchAction: getComputedStyle(document.body).touchAction,
    };
  });
  const s = layout.screen, k = layout.strip;
  const what = `at ${viewport.width}x${viewport.height}`;
  if (Math.abs(s.width * 3 - s.height * 4) > 4) fail(`${what} the picture is ${s.width}x${s.height}, not 4:3`);
  if (viewport.height > viewport.width && Math.abs(s.width - viewport.width) > 1)
    fail(`${what} the picture is ${s.width} wide, not the full width`);
  const overlap = Math.min(s.right, k.right) > Math.max(s.left, k.left) && Math.min(s.bottom, k.bottom) > Math.max(s.top, k.top);
  if (overlap) fail(`${what} the strip stands over the picture`);
  if (viewport.height > viewport.width ? k.top < s.bottom : k.left < s.right)
    fail(`${what} the strip is not ${viewport.height > viewport.width ? 'below' : 'beside'} the picture`);
  if (layout.lowestKey < 40) fail(`${what} a key is ${layout.lowestKey} pixels tall`);
  for (const name of ['Esc', 'Enter', 'Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'Home', 'End', 'Space',
    'Backspace', 'Del', 'Ins', 'Tab', '*', 'Y', 'N', 'Keyboard'])
    if (!layout.labels.includes(name)) fail(`${what} the strip has no key ${name}`);
  if (layout.scroll[0] > viewport.width || layout.scroll[1] > viewport.height)
    fail(`${what} the page scrolls: ${layout.scroll}`);
  if (layout.touchAction !== 'manipulation') fail(`${what} a double tap may zoom (touch-action ${layout.touchAction})`);
}

async function walk(browser, viewport, referenceDir) {
  // A context of its own: the storage and the downloads of this walk only.
  const downloads = path.join(workDir, `phone-downloads-${viewport.width}x${viewport.height}`);
  fs.mkdirSync(downloads, { recursive: true });
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  const page = await context.newPage();
  const problems = support.watchProblems(page);
  const session = await page.createCDPSession();
  await page.setViewport({ ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument((phone, tap) => {
    localStorage.setItem('corvalen:file:PHONE.CVN', phone);
    localStorage.setItem('corvalen:file:TAP.CVN', tap);
  }, PhoneCatalogue, TapCatalogue);
  await page.goto('file://' + path.resolve(pagePath));
  await waitInPage(page, 'the title screen', titleShown);
  if (!await page.evaluate(() => window.corvalen.touch)) fail('the page did not take the phone for a touch screen');
  await checkLayout(page, viewport);

  const start = Date.now();
  let steps = 0;
  for (const checkpoint of support.readWalk(path.join(__dirname, 'phone.keys'))) {
    for (const token of checkpoint.keys) {
      await step(page, session, token);
      ++steps;
    }
    await support.expectPicture(page, referenceDir, workDir, checkpoint.name);
    if (checkpoint.name === 'paused')
      await waitInPage(page, 'the status line to say "paused"', () =>
        document.getElementById('status').textContent.includes('paused'));
    if (checkpoint.name === 'menu')
      await waitInPage(page, 'the phone keyboard to go with the field', () => document.activeElement.id !== 'typing');
    if (checkpoint.name === 'saved') {
      const saved = await support.waitForDownload(path.join(downloads, SavedName));
      if (!saved.equals(fs.readFileSync(path.join(referenceDir, SavedName))))
        fail(`at ${viewport.width}x${viewport.height} the download differs from the bytes SaveBodies writes`);
    }
  }
  const [x, y] = await cellPoint(page, 36, 18);  // "Quit"
  await page.touchscreen.tap(x, y);
  await waitInPage(page, 'the closing lines', () => {
    const closing = document.getElementById('closing');
    return !closing.hidden && closing.textContent.includes('Program terminated.') &&
      document.getElementById('keys').hidden;
  });
  const zoom = await page.evaluate(() => window.visualViewport ? window.visualViewport.scale : 1);
  if (zoom !== 1) fail(`the page is zoomed to ${zoom}`);
  support.expectNoProblems(problems);
  await context.close();
  return { steps: steps + 1, seconds: Math.round((Date.now() - start) / 100) / 10 };
}

// Work done with the strip's keys alone is work too: an example chosen after
// it asks before it replaces the bodies, and stays unopened on a no.
async function examplesAskAfterStripKeys(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto('file://' + path.resolve(pagePath));
  await waitInPage(page, 'the title screen', titleShown);
  await tapKey(page, 'Down');
  let asked = 0;
  page.once('dialog', dialog => {
    ++asked;
    dialog.dismiss();
  });
  const before = page.url();
  // The question comes within the change, before the choice returns.
  await page.select('#examples', 'MOON.CVN');
  if (!asked) fail("after a tap on the strip's Down an example replaced the bodies without asking");
  if (page.url() !== before) fail(`after a no the page went to ${page.url()}`);
  await context.close();
}

async function main() {
  const referenceDir = makeReference();
  const browser = await support.launchBrowser(workDir);
  const measured = {};
  try {
    for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }])
      measured[`walk${viewport.width}x${viewport.height}`] = await walk(browser, viewport, referenceDir);
    await examplesAskAfterStripKeys(browser);
  } finally {
    await browser.close();
  }
  console.log(JSON.stringify(measured));
}

main().catch(support.finish);
