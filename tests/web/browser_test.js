// The page in a real browser: Debian's headless Chromium driven through
// puppeteer-core. Walks the program with keys, holds the canvas to the
// headless renderer's pictures of the same walk, checks the files (download,
// storage, picker) and the scaling, and measures what the closing note needs.
//   node browser_test.js PAGE REFERENCE_DIR WORK_DIR
// REFERENCE_DIR holds web_reference's pictures of walk.keys and the
// WEBTEST.CVN the headless program saved on the way. Prints the measurements
// as JSON on its last line; exits non-zero on the first failure.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const support = require('./page_support');
const { cellPoint, fail, press, titleShown, waitInPage, waitForDownload } = support;

const [pagePath, referenceDir, workDir] = process.argv.slice(2);

const readWalk = () => support.readWalk(path.join(__dirname, 'walk.keys'));
const expectPicture = (page, name) => support.expectPicture(page, referenceDir, workDir, name);

async function pointAtCell(page, column, row) {
  const [x, y] = await cellPoint(page, column, row);
  await page.mouse.move(x, y);
}
async function clickCell(page, column, row) {
  const [x, y] = await cellPoint(page, column, row);
  await page.mouse.click(x, y);
}

// Every column and row of the picture that has a lit dot is still seen on the
// screen canvas, at whatever size and device pixel ratio it is drawn.
async function checkStrokes(page, viewport) {
  await page.setViewport(viewport);
  const ratio = viewport.deviceScaleFactor;
  await waitInPage(page, 'the canvas to follow the viewport', r => {
    const s = document.getElementById('screen');
    const f = document.getElementById('frame').getBoundingClientRect();
    return Math.abs(s.width - Math.round(Math.min(f.width, f.height * 4 / 3) * r)) <= 1;
  }, ratio);
  const result = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const shown = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const source = window.corvalen.picture();
    const rgb = Uint8Array.from(atob(source.rgb), c => c.charCodeAt(0));
    const w = source.width, h = source.height, W = screen.width, H = screen.height;
    const lumaAt = (data, i, step) => data[i * step] + data[i * step + 1] + data[i * step + 2];
    const lost = [];
    for (const across of [true, false]) {
      const n = across ? w : h, N = across ? W : H;
      const lit = new Float64Array(n), seen = new Float64Array(N);
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) {
          const v = lumaAt(rgb, y * w + x, 3);
          const k = across ? x : y;
          if (v > lit[k]) lit[k] = v;
        }
      for (let y = 0; y < H; ++y)
        for (let x = 0; x < W; ++x) {
          const v = lumaAt(shown, y * W + x, 4);
          const k = across ? x : y;
          if (v > seen[k]) seen[k] = v;
        }
      // A dot adds at least half its share to the screen dot it covers most,
      // in each direction: below the picture's size its share is the screen
      // dot's fraction it fills, above it the whole. A dropped line adds nothing.
      const share = 0.9 / (2 * Math.max(1, w / W)) / (2 * Math.max(1, h / H));
      for (let k = 0; k < n; ++k) {
        if (lit[k] === 0) continue;
        let best = 0;
        for (let K = Math.floor(k * N / n); K < Math.ceil((k + 1) * N / n); ++K) best = Math.max(best, seen[K]);
        if (best < lit[k] * share) lost.push((across ? 'column ' : 'row ') + k + ' (' + best + ' of ' + lit[k] + ' at ' + W + 'x' + H + ')');
      }
    }
    return { lost, width: W, height: H };
  });
  if (result.lost.length)
    fail(`at ${JSON.stringify(viewport)} the screen loses ${result.lost.length} lines: ${result.lost.slice(0, 5)}`);
  if (Math.abs(result.width * 3 - result.height * 4) > 4)
    fail(`at ${JSON.stringify(viewport)} the screen is ${result.width}x${result.height}, not 4:3`);
}

async function main() {
  const downloads = path.join(workDir, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const browser = await support.launchBrowser(workDir);
  const measured = {};
  try {
    const page = await browser.newPage();
    const problems = support.watchProblems(page);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.setViewport({ width: 1024, height: 800, deviceScaleFactor: 1 });

    const url = 'file://' + path.resolve(pagePath);
    await page.goto(url);
    await waitInPage(page, 'the title screen', titleShown);
    measured.titleMs = Math.round(await page.evaluate(() => window.corvalen.firstPresentMs));
    measured.pageBytes = fs.statSync(pagePath).size;

    // A save that the browser's storage cannot hold: the download still
    // comes, the page says that the file was not kept, and the copy kept by
    // an earlier save does not stay under the name to come back later.
    const saveAs = async name => {
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', '=' + name])
        await press(page, key);
      await waitInPage(page, 'the name typed', n => window.corvalen.text.includes(n), name);
      await press(page, 'Enter');
      await waitInPage(page, name + ' saved', n => window.corvalen.saved.includes(n), name);
    };
    // "Load Bodies" of a name the page holds: loaded, back on the menu.
    const load = async (name, typed, loaded) => {
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', '=' + name])
        await press(page, key);
      await waitInPage(page, typed, n => window.corvalen.text.includes(n), name);
      await press(page, 'Enter');
      await waitInPage(page, loaded, () => window.corvalen.text.includes('Current dt') &&
        !window.corvalen.text.includes('Enter file name'));
    };
    await saveAs('Q.CVN');
    // Moved aside, so that the next download takes the name again.
    await waitForDownload(path.join(downloads, 'Q.CVN'));
    fs.renameSync(path.join(downloads, 'Q.CVN'), path.join(downloads, 'Q.kept.CVN'));
    const keptBefore = await page.evaluate(() => localStorage.getItem('corvalen:file:Q.CVN'));
    if (!keptBefore) fail('a save that fits was not kept in the browser');
    const noticeShown = () => {
      const notice = document.getElementById('notice');
      return notice && !notice.hidden ? notice.textContent : '';
    };
    if (await page.evaluate(noticeShown)) fail('a kept save has a notice');
    // A catalogue four times the size to load, and the rest of the storage
    // filled, down to a few characters.
    await page.evaluate(() => {
      localStorage.setItem('corvalen:file:BIG.CVN', localStorage.getItem('corvalen:file:Q.CVN').repeat(4));
      for (let size = 1 << 20, n = 0; size >= 16;) {
        try {
          localStorage.setItem('filler:' + n, 'x'.repeat(size));
          ++n;
        } catch (e) {
          size >>= 1;
        }
      }
    });
    await page.reload();
    await waitInPage(page, 'the title screen with the storage full', titleShown);
    await load('BIG.CVN', 'the big name typed', 'the big catalogue loaded');
    for (let i = 0; i < 5; ++i) await press(page, 'ArrowUp');  // back to "Simulate", where saveAs starts
    await saveAs('Q.CVN');
    const full = await page.evaluate(() => ({
      stored: localStorage.getItem('corvalen:file:Q.CVN') !== null,
      big: localStorage.getItem('corvalen:file:BIG.CVN').length,
    }));
    full.notice = await page.evaluate(noticeShown);
    const bigDownload = await waitForDownload(path.join(downloads, 'Q.CVN'));
    if (bigDownload.length !== full.big) fail(`the download holds ${bigDownload.length} bytes, not ${full.big}`);
    if (full.stored) fail('the browser still keeps the older Q.CVN under its name');
    if (full.notice !== 'Q.CVN was downloaded but not kept in the browser: its storage for this page is full.')
      fail(`the page says "${full.notice}" of a save its storage could not hold`);
    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.startsWith('filler:')) localStorage.removeItem(key);
      localStorage.removeItem('corvalen:file:BIG.CVN');
    });
    // Opened afresh without the catalogue the address now holds.
    await page.goto(url);
    await waitInPage(page, 'the title screen after the full storage', titleShown);
    if (await page.evaluate(() => FS.analyzePath('Q.CVN').exists)) fail('an older Q.CVN came back after a reload');
    // The walk below starts from this fresh title screen.

    for (const checkpoint of readWalk()) {
      for (const key of checkpoint.keys) await press(page, key);
      await expectPicture(page, checkpoint.name);
      if (checkpoint.name === 'saved') {
        const saved = await waitForDownload(path.join(downloads, 'WEBTEST.CVN'));
        if (!saved.equals(fs.readFileSync(path.join(referenceDir, 'WEBTEST.CVN'))))
          fail('the download differs from the bytes SaveBodies writes');
      }
    }

    // Back in the simulation, flat out: the iterations a second.
    await press(page, 'Space');
    await waitInPage(page, 'the simulation again', () => window.corvalen.graphics);
    for (let i = 0; i < 13; ++i) await page.click('#faster');
    await waitInPage(page, 'unlimited speed', () => window.corvalen.speed === 0);
    const before = await page.evaluate(() => [window.corvalen.polls, performance.now()]);
    await new Promise(resolve => setTimeout(resolve, 3000));
    const after = await page.evaluate(() => [window.corvalen.polls, performance.now()]);
    measured.pageIterationsPerSecond = Math.round((after[0] - before[0]) / ((after[1] - before[1]) / 1000));
    await press(page, 'Escape');
    await waitInPage(page, 'the main menu', () => !window.corvalen.graphics && window.corvalen.text.includes('Current dt'));

    // A name not stored opens the picker; a broken file is reported.
    const broken = path.join(workDir, 'BROKEN.CVN');
    fs.writeFileSync(broken, 'Sun\r\n1 ; enabled\r\nnot a colour ; color\r\n');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', '=NOSUCH.CVN'])
      await press(page, key);
    await support.chooseFile(page, broken, () => press(page, 'Enter'));
    await waitInPage(page, 'the load report', () => window.corvalen.text.includes('BODIES NOT LOADED'));
    await press(page, 'Escape');
    await waitInPage(page, 'the report to close', () => !window.corvalen.text.includes('BODIES NOT LOADED'));

    // The picture keeps every stroke at every size.
    for (const viewport of [{ width: 1024, height: 800, deviceScaleFactor: 1 },
      { width: 500, height: 420, deviceScaleFactor: 1 }, { width: 333, height: 300, deviceScaleFactor: 1 },
      { width: 900, height: 700, deviceScaleFactor: 1.5 }, { width: 1280, height: 1000, deviceScaleFactor: 2 },
      { width: 640, height: 520, deviceScaleFactor: 1.25 }])
      await checkStrokes(page, viewport);

    // The mouse on the canvas: a click on "Display Data" opens the report, a
    // click turns its page; the pointer over "Load Bodies" then leaves the
    // highlight where the keys below expect it.
    await clickCell(page, 40, 15);
    await waitInPage(page, 'the data report', () => window.corvalen.text.includes('Body Number: 1'));
    await clickCell(page, 10, 10);
    await waitInPage(page, 'its second page', () => window.corvalen.text.includes('Body Number: 2'));
    await press(page, 'Escape');
    await waitInPage(page, 'the menu after the report', () => window.corvalen.text.includes('Current dt'));
    await pointAtCell(page, 38, 16);

    // Quit leaves the closing lines.
    await press(page, 'ArrowDown');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await waitInPage(page, 'the closing lines', () => {
      const closing = document.getElementById('closing');
      return !closing.hidden && closing.textContent.includes('Program terminated.') &&
        closing.textContent.includes('End of line.');
    });

    // After a reload the saved name is found in the browser's storage.
    await page.reload();
    await waitInPage(page, 'the title screen after a reload', titleShown);
    await load('WEBTEST.CVN', 'the name typed', 'the menu after loading');
    const after_ = await page.evaluate(() => [window.corvalen.pickers, window.corvalen.pickersRefused, window.corvalen.text]);
    if (after_[0] !== 0) fail('a stored name opened the file picker');
    if (after_[2].includes('NOT LOADED')) fail('the stored catalogue was not loaded');

    // A refused key beeps through Web Audio, which the first key started.
    for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter', 'Enter']) await press(page, key);
    await waitInPage(page, 'the time step field', () => window.corvalen.text.includes('Enter dt in seconds:'));
    await press(page, 'q');
    await waitInPage(page, 'a beep', () => window.corvalen.tones + window.corvalen.silentTones > 0);
    if (await page.evaluate(() => window.corvalen.silentTones) > 0) fail('a beep found Web Audio not started');

    // The menu offers the whole shelf; choosing an example starts the page
    // again with it, after asking, since keys have been typed.
    const shelf = fs.readFileSync(path.join(__dirname, '..', '..', 'examples', 'INDEX'), 'utf8')
      .split('\n').slice(1).filter(line => line.trim()).map(line => line.split(/\s+/)[0]);
    const offered = await page.evaluate(() => window.corvalen.examples);
    if (JSON.stringify(offered) !== JSON.stringify(shelf)) fail(`the menu offers ${offered}, not the shelf ${shelf}`);
    // A SOLAR.CVN saved in an earlier visit stands in for the shipped one.
    const vulcan = 'Vulcan\r\n1 ; enabled\r\n14 ; color\r\n' + ' 1.0E+0030 ; mass\r\n'.repeat(9);
    await page.evaluate(text => localStorage.setItem('corvalen:file:SOLAR.CVN', text), vulcan);
    let asked = 0;
    page.once('dialog', dialog => {
      ++asked;
      dialog.accept();
    });
    await Promise.all([page.waitForNavigation(), page.select('#examples', 'JUPITER.CVN')]);
    await waitInPage(page, 'the title screen of the example', titleShown);
    if (!asked) fail('an example replaced the bodies without asking');
    if (new URL(page.url()).searchParams.get('catalogue') !== 'JUPITER.CVN') fail(`the address is ${page.url()}`);
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await press(page, key);
    await waitInPage(page, "the example's first body", () => window.corvalen.text.includes('Body Name: Jupiter'));
    await press(page, 'Escape');
    await waitInPage(page, 'the menu after the example', () => window.corvalen.text.includes('Current dt'));
    for (const key of ['ArrowDown', 'Enter', '=SOLAR.CVN', 'Enter', 'ArrowUp', 'Enter']) await press(page, key);
    await waitInPage(page, 'the stored SOLAR.CVN', () => window.corvalen.text.includes('Body Name: Vulcan'));
    await press(page, 'Escape');

    // From a static web server as from the disk: nothing else is fetched.
    const served = [];
    const server = http.createServer((request, response) => {
      served.push(request.url);
      if (request.url === '/corvalen.html') {
        response.writeHead(200, { 'Content-Type': 'text/html' });
        response.end(fs.readFileSync(pagePath));
      } else {
        response.writeHead(404);
        response.end();
      }
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    try {
      await page.goto(`http://127.0.0.1:${server.address().port}/corvalen.html`);
      await waitInPage(page, 'the title screen from a server', titleShown);
    } finally {
      server.close();
    }
    const others = served.filter(url => url !== '/corvalen.html');
    if (others.length) fail('the page fetched ' + others.join(', '));

    support.expectNoProblems(problems);
  } finally {
    await browser.close();
  }
  console.log(JSON.stringify(measured));
}

main().catch(support.finish);
