// The page's cost in Debian's headless Chromium (software rendering), for
// tools/page_speed.sh: the simulation of the shipped catalogue at 60 steps a
// second, with the CPU time of every browser process over a span of it, then
// at unlimited speed, with the iterations a second.
//   node page_speed.js PAGE SECONDS
// Prints one line of JSON: cpuPercent (all the browser's processes, as a
// share of one core), rendererPercent, iterationsPerSecond.
'use strict';
const fs = require('fs');
const path = require('path');
// The browser as the page's tests launch it.
const { launchBrowser } = require('../tests/web/page_support');

const [pagePath, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const Deadline = 20000;

// Clock ticks of user and system time of a process, from /proc.
function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch (e) {
    return 0;  // gone meanwhile
  }
}

function commandOf(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  } catch (e) {
    return '';
  }
}

// The browser and every process below it.
function processTree(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i)
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

// Share of one core each group of processes used over the span.
async function cpuOver(root, spanSeconds) {
  const tree = processTree(root);
  const renderers = tree.filter(pid => commandOf(pid).includes('--type=renderer'));
  const sum = pids => pids.reduce((total, pid) => total + cpuTicks(pid), 0);
  const before = [sum(tree), sum(renderers), process.hrtime.bigint()];
  await new Promise(resolve => setTimeout(resolve, spanSeconds * 1000));
  const after = [sum(tree), sum(renderers), process.hrtime.bigint()];
  const elapsed = Number(after[2] - before[2]) / 1e9;
  const ticksPerSecond = 100;  // USER_HZ on Linux
  return {
    all: (100 * (after[0] - before[0])) / ticksPerSecond / elapsed,
    renderer: (100 * (after[1] - before[1])) / ticksPerSecond / elapsed,
  };
}

async function main() {
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'corvalen-page-speed-'));
  const browser = await launchBrowser(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800, deviceScaleFactor: 1 });
    await page.goto('file://' + path.resolve(pagePath));
    const wait = (what, predicate) =>
      page.waitForFunction(predicate, { timeout: Deadline, polling: 20 }).catch(() => {
        throw new Error('timed out waiting for ' + what);
      });
    await wait('the title screen', () => window.corvalen && window.corvalen.text.includes('Current dt'));
    // "Simulate" is the menu's first item.
    await page.keyboard.press('Enter');
    await wait('the simulation', () => window.corvalen.graphics);
    await new Promise(resolve => setTimeout(resolve, 1000));
    const cpu = await cpuOver(browser.process().pid, seconds);

    for (let i = 0; i < 13; ++i) await page.click('#faster');
    await wait('unlimited speed', () => window.corvalen.speed === 0);
    await new Promise(resolve => setTimeout(resolve, 1000));
    const before = await page.evaluate(() => [window.corvalen.polls, performance.now()]);
    await new Promise(resolve => setTimeout(resolve, Math.min(seconds, 5) * 1000));
    const after = await page.evaluate(() => [window.corvalen.polls, performance.now()]);
    const rate = (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
    console.log(JSON.stringify({
      cpuPercent: +cpu.all.toFixed(1),
      rendererPercent: +cpu.renderer.toFixed(1),
      iterationsPerSecond: Math.round(rate),
    }));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch(error => {
  console.error(String(error));
  process.exit(1);
});
