// What the page's tests in headless Chromium share: the browser, keys and
// text cells of the picture, waiting in the page, the walk files, and holding
// the canvas to the headless renderer's pictures.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const Deadline = 20000;  // ms for any one thing a test waits for
const failures = [];

function fail(what) {
  failures.push(what);
  throw new Error(what);
}

// Ends the test: the failures, or the error that stopped it.
function finish(error) {
  if (!failures.length) console.error(error);
  else console.error('FAILED: ' + failures.join('\n'));
  process.exit(1);
}

async function launchBrowser(workDir) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CORVALEN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(workDir, 'profile-')),
    protocolTimeout: 60000,
  });
}

// A key of a walk: a key's name, one character, '=' and a text typed, or
// Slower and Faster (Ctrl+F11, Ctrl+F12).
async function press(page, key) {
  if (key === 'Slower' || key === 'Faster') {
    await page.keyboard.down('Control');
    await page.keyboard.press(key === 'Slower' ? 'F11' : 'F12');
    await page.keyboard.up('Control');
  } else if (key.startsWith('=')) {
    await page.keyboard.type(key.slice(1));
  } else if (key.length === 1) {
    await page.keyboard.type(key);
  } else {
    await page.keyboard.press(key === 'Space' ? ' ' : key);
  }
}

// "name: step step ..." a line, '#' a comment: the checkpoints of a walk.
function readWalk(file) {
  const walk = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line || line.startsWith('#') || !line.includes(':')) continue;
    const colon = line.indexOf(':');
    walk.push({ name: line.slice(0, colon), keys: line.slice(colon + 1).split(/\s+/).filter(k => k) });
  }
  return walk;
}

function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(file + ' is no binary PPM');
  return { width: +header[1], height: +header[2], rgb: data.subarray(header[0].length) };
}

function writePpm(file, picture) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), picture.rgb]));
}

// The reference pictures of a checkpoint: one a blink phase of a text page.
function references(referenceDir, name) {
  return fs.readdirSync(referenceDir)
    .filter(f => f === name + '.ppm' || (f.startsWith(name + '.c') && f.endsWith('.ppm')))
    .map(f => readPpm(path.join(referenceDir, f)));
}

async function pagePicture(page) {
  const picture = await page.evaluate(() => window.corvalen.picture());
  return { width: picture.width, height: picture.height, rgb: Buffer.from(picture.rgb, 'base64') };
}

function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
}

// The page's point over the middle of text cell (column, row), 1-based: the
// canvas is the 4:3 picture.
async function cellPoint(page, column, row) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return [box.left + (column - 0.5) * box.width / 80, box.top + (row - 0.5) * box.height / 25];
}

// For waitInPage: the program is up, on its title screen (the main menu).
const titleShown = () => window.corvalen && window.corvalen.text.includes('Current dt');

// On a timeout the failure says what the page's text screen showed.
async function waitInPage(page, what, predicate, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: Deadline, polling: 10 }, ...args);
  } catch (e) {
    const text = await page.evaluate(() => window.corvalen && window.corvalen.text).catch(() => '');
    fail(`timed out waiting for ${what}${text ? '; the page shows:\n' + text : ''}`);
  }
}

// The errors the page reports from here on, its console's and those it
// does not catch; expectNoProblems fails on any.
function watchProblems(page) {
  const problems = [];
  page.on('console', message => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', error => problems.push(String(error)));
  return problems;
}

function expectNoProblems(problems) {
  if (problems.length) fail('console errors: ' + problems.join(' | '));
}

// Waits until the canvas shows one of the checkpoint's reference pictures;
// the picture shown last is kept in workDir when none comes.
async function expectPicture(page, referenceDir, workDir, name) {
  const wanted = references(referenceDir, name);
  if (!wanted.length) fail(`no reference picture for ${name}`);
  const start = Date.now();
  let shown;
  while (Date.now() - start < Deadline) {
    shown = await pagePicture(page);
    if (wanted.some(w => samePicture(w, shown))) return;
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  writePpm(path.join(workDir, name + '.page.ppm'), shown);
  fail(`${name}: the canvas differs from the headless picture (saved as ${name}.page.ppm)`);
}

// Answers the file picker that `act` opens with `file`, through the protocol,
// enabled before the act: enabled alongside it, the two would race.
async function chooseFile(page, file, act) {
  const session = await page.createCDPSession();
  await session.send('Page.enable');
  await session.send('Page.setInterceptFileChooserDialog', { enabled: true });
  const chosen = new Promise(resolve => session.once('Page.fileChooserOpened', event =>
    session.send('DOM.setFileInputFiles', { files: [file], backendNodeId: event.backendNodeId }).then(resolve)));
  await act();
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('no file picker opened')), Deadline);
  });
  await Promise.race([chosen, late]).finally(() => clearTimeout(timer));
}

async function waitForDownload(file) {
  const start = Date.now();
  while (Date.now() - start < Deadline) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  fail(`no download ${path.basename(file)}`);
}

module.exports = {
  Deadline, fail, finish, launchBrowser, press, readWalk, pagePicture, samePicture, cellPoint, titleShown,
  waitInPage, watchProblems, expectNoProblems, expectPicture, waitForDownload, chooseFile,
};
