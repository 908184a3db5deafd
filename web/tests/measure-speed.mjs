// Nodes per second of the page's think against the native build on the same positions,
// the two taken in turn, position by position, in one run.
//
//   node measure-speed.mjs NATIVE_BENCH SITE_DIR [ROUNDS]
//
// The page thinks through its own Analyse button on the bench's positions at their levels
// (its shuffle is seeded from the clock, the native bench's from a fixed one, so the trees
// differ a little; the speeds compare). Medians over the rounds.

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const [nativeBench, site, roundsText] = process.argv.slice(2);
if (!nativeBench || !site) {
    console.error('usage: node measure-speed.mjs NATIVE_BENCH SITE_DIR [ROUNDS]');
    process.exit(2);
}
const rounds = Number(roundsText || 3);
const MIDGAME = [2, 3, 4, 5];
const ENDGAME = [6, 7, 8, 9];

const positions = new Map();
for (const line of spawnSync(nativeBench, ['--positions'], { encoding: 'utf8' }).stdout.trim().split('\n')) {
    const [number, board, side, level] = line.trim().split(/\s+/);
    positions.set(Number(number), { board, side, level: Number(level) });
}

function native({ board, side, level }) {
    const output = spawnSync(nativeBench, [board, side, String(level)], { encoding: 'utf8' }).stdout;
    const row = output.split('\n').find((line) => /^\s*0\s/.test(line)).trim().split(/\s+/);
    return { nodes: Number(row[5]), seconds: Number(row[6]) };
}

const portFile = path.join(tmpdir(), `orvane-measure-port-${process.pid}`);
rmSync(portFile, { force: true });
const server = spawn('python3', [path.join(HERE, '../serve.py'), site, '--port', '0', '--quiet', '--port-file', portFile], { stdio: 'ignore' });
while (!existsSync(portFile) || !readFileSync(portFile, 'utf8').trim()) await new Promise((r) => setTimeout(r, 50));
const url = `http://127.0.0.1:${readFileSync(portFile, 'utf8').trim()}/`;

const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
const page = await browser.newPage();

// Start-up to a playable board, from the start of the navigation, the cache off so that
// every load downloads the whole page.
// The bytes each load takes from the network (bodies and headers) are counted as well: the
// page's own requests, which leave out the pool workers' copies of orvane3.worker.js.
await page.setCacheEnabled(false);
const network = await page.target().createCDPSession();
await network.send('Network.enable');
let loadBytes = 0;
network.on('Network.loadingFinished', ({ encodedDataLength }) => (loadBytes += encodedDataLength));
const startups = [];
const downloads = [];
for (let load = 0; load < 5; ++load) {
    loadBytes = 0;
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => document.body.dataset.state === 'ready', { timeout: 20_000 });
    startups.push(Number(await page.evaluate(() => document.body.dataset.startupMs)));
    downloads.push(loadBytes);
}
await network.detach();
await page.setCacheEnabled(true);

async function inPage({ board, side, level }) {
    await page.$eval('#game-text', (area, text) => (area.value = text), `${board} ${side}`);
    await page.click('#load-text');
    await page.$eval('#settings', (details) => (details.open = true));
    await page.select('#engine-plays', 'none');
    await page.click('#level-raw', { clickCount: 3 });
    await page.type('#level-raw', String(level));
    await page.keyboard.press('Tab');
    await page.click('#analyse');
    await page.waitForFunction(() => !document.body.dataset.thinking, { timeout: 120_000, polling: 20 });
    return page.evaluate(() => ({
        nodes: Number(document.getElementById('think-nodes').dataset.nodes),
        seconds: Number(document.getElementById('think-time').dataset.milliseconds) / 1000,
    }));
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`start-up to a playable board: median ${median(startups)} ms of ${startups.join(', ')} (cache off)`);
console.log(`downloaded per load: median ${(median(downloads) / 1024).toFixed(1)} KB (cache off, headers included)`);
const results = new Map();
for (let round = 0; round < rounds; ++round) {
    for (const number of [...MIDGAME, ...ENDGAME]) {
        const position = positions.get(number);
        const entry = results.get(number) || { native: [], page: [] };
        const a = native(position);
        const b = await inPage(position);
        entry.native.push(a.nodes / a.seconds);
        entry.page.push(b.nodes / b.seconds);
        results.set(number, entry);
    }
}

for (const [name, numbers] of [
    ['midgame', MIDGAME],
    ['endgame', ENDGAME],
]) {
    const ratios = [];
    for (const number of numbers) {
        const { native: n, page: p } = results.get(number);
        const ratio = median(p) / median(n);
        ratios.push(ratio);
        console.log(`${name} position ${number}: native ${(median(n) / 1e6).toFixed(1)} M nodes/s, page ${(median(p) / 1e6).toFixed(1)} M nodes/s, ${ratio.toFixed(2)}x`);
    }
    const geometric = Math.exp(ratios.reduce((s, r) => s + Math.log(r), 0) / ratios.length);
    console.log(`${name}: page / native ${geometric.toFixed(2)}x (geometric mean of the positions' medians)`);
}
await browser.close();
server.kill();
