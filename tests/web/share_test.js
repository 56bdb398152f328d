// The page's address and journals in headless Chromium (puppeteer-core): a
// catalogue uploaded goes into the address, which opens with it in a fresh
// browser context; an address that does not decode is reported and the
// shipped catalogue used; a journal recorded natively replays in the page to
// the same saved bytes; the page's own recording downloads a journal.
//   node share_test.js PAGE RECORDED_DIR WORK_DIR
// RECORDED_DIR is what `replay_check record` wrote: run.journal and the files
// that run saved.
'use strict';
const fs = require('fs');
const path = require('path');
const support = require('./page_support');
const { Deadline, fail, titleShown, waitInPage } = support;

const [pagePath, recordedDir, workDir] = process.argv.slice(2);
const pageUrl = 'file://' + path.resolve(pagePath);

async function keys(page, list) {
  for (const key of list) await support.press(page, key);
}

async function open(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800, deviceScaleFactor: 1 });
  await page.goto(url);
  return page;
}

const BodyFile = names => names.map(name => `${name}\r\n1 ; enabled\r\n14 ; color\r\n 1.0E+0030 ; mass\r\n` +
  ' 7.0E+0008 ; radius\r\n 1.0E+0011 ; x position\r\n 0.0 ; y position\r\n 0.0 ; z position\r\n' +
  ' 0.0 ; x velocity\r\n 2.0E+0004 ; y velocity\r\n 0.0 ; z velocity\r\n').join('');

async function main() {
  fs.mkdirSync(workDir, { recursive: true });
  const browser = await support.launchBrowser(workDir);
  const measured = {};
  try {
    // A catalogue uploaded through "Load Bodies" goes into the address.
    const uploaded = path.join(workDir, 'UPLOAD.CVN');
    fs.writeFileSync(uploaded, BodyFile(['Alpha', 'Beta']), 'latin1');
    const first = await open(browser.defaultBrowserContext(), pageUrl);
    await waitInPage(first, 'the title screen', titleShown);
    await keys(first, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', '=UPLOAD.CVN']);
    await support.chooseFile(first, uploaded, () => first.keyboard.press('Enter'));
    await waitInPage(first, 'the address to hold the catalogue',
      () => window.corvalenShare.shared > 0 && location.hash.startsWith('#c1.'));
    const shared = first.url();
    measured.addressBytes = shared.length - pageUrl.length;

    // Opened in a fresh context: no storage, only the address.
    const fresh = await browser.createBrowserContext();
    const second = await open(fresh, shared);
    await waitInPage(second, 'the title screen from the address', titleShown);
    await keys(second, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
    await waitInPage(second, 'Display Data of the uploaded bodies', () => window.corvalen.text.includes('Body Name: Alpha'));
    await keys(second, ['Space']);
    await waitInPage(second, 'the second uploaded body', () => window.corvalen.text.includes('Body Name: Beta'));
    await fresh.close();

    // An address that does not decode: reported as a broken file, and the
    // shipped catalogue used.
    const brokenContext = await browser.createBrowserContext();
    const broken = await open(brokenContext, pageUrl + '#c1.not*base64');
    await waitInPage(broken, 'the report of the address', () => window.corvalen.text.includes('BODIES NOT LOADED') &&
      window.corvalen.text.includes('LINK.CVN'));
    await keys(broken, ['Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
    await waitInPage(broken, 'the shipped catalogue', () => window.corvalen.text.includes('Body Name: Sun'));
    await brokenContext.close();

    // A journal recorded natively replays here to the same saved bytes.
    const replayContext = await browser.createBrowserContext();
    const replay = await open(replayContext, pageUrl);
    await waitInPage(replay, 'the title screen before the replay', titleShown);
    const reloaded = replay.waitForNavigation({ timeout: Deadline });
    await support.chooseFile(replay, path.join(recordedDir, 'run.journal'), () => replay.click('#replay'));
    await reloaded;
    const started = Date.now();
    await waitInPage(replay, 'the replay to save FINAL.CVN', () => window.corvalen.saved.includes('FINAL.CVN'));
    measured.replayMs = Date.now() - started;
    for (const name of ['EDITED.CVN', 'FINAL.CVN']) {
      const bytes = await replay.evaluate(n => localStorage.getItem('corvalen:file:' + n), name);
      if (bytes === null || !Buffer.from(bytes, 'latin1').equals(fs.readFileSync(path.join(recordedDir, name))))
        fail(`${name} saved by the replay in the page differs from the native run's`);
    }
    await replayContext.close();

    // The page records a journal of its own and downloads it when stopped.
    const downloads = path.join(workDir, 'downloads');
    fs.mkdirSync(downloads, { recursive: true });
    const record = await open(browser.defaultBrowserContext(), pageUrl);
    const session = await record.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await waitInPage(record, 'the title screen before recording', titleShown);
    await Promise.all([record.waitForNavigation({ timeout: Deadline }), record.click('#record')]);
    await waitInPage(record, 'the title screen while recording', () => window.corvalen && window.corvalenShare.recording &&
      window.corvalen.text.includes('Current dt'));
    await keys(record, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
    await waitInPage(record, 'Display Data while recording', () => window.corvalen.text.includes('Body Name: Sun'));
    await record.click('#record');
    const journal = (await support.waitForDownload(path.join(downloads, 'corvalen.journal'))).toString('latin1');
    if (!journal.startsWith('corvalen journal 1\n') || !journal.includes(' catalogue "SOLAR.CVN" default "Sun\\r\\n') ||
        !/\n\d+ \d+ key 13\n/.test(journal))
      fail('the downloaded journal does not hold the run:\n' + journal.slice(0, 300));
    measured.recordedJournalBytes = journal.length;
  } finally {
    await browser.close();
  }
  console.log(JSON.stringify(measured));
}

main().then(() => {
  console.log('share checks: 5 passed, 0 failed');
}, error => {
  console.log('share checks: 0 passed, 1 failed');
  support.finish(error);
});
