// Start-up of two sites compared: cold loads (cache off, a browser context of its own each)
// taken in turn, A then B, B then A, so that the machine's load falls on both alike.
//
//   node measure-startup.mjs SITE_A SITE_B [ROUNDS]
//
// Prints each site's median start-up to a playable board and the median of the paired
// ratios B / A. To compare the page before a change, put its old web/page files beside
// today's module (orvane3.*) in a folder of their own.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const [siteA, siteB, roundsText] = process.argv.slice(2);
if (!siteA || !siteB) {
    console.error('usage: node measure-startup.mjs SITE_A SITE_B [ROUNDS]');
    process.exit(2);
}
const rounds = Number(roundsText || 12);
const servers = [];

async function serve(site) {
    const portFile = path.join(tmpdir(), `orvane-startup-port-${process.pid}-${servers.length}`);
    rmSync(portFile, { force: true });
    servers.push(spawn('python3', [path.join(HERE, '../serve.py'), site, '--port', '0', '--quiet', '--port-file', portFile], { stdio: 'ignore' }));
    while (!existsSync(portFile) || !readFileSync(portFile, 'utf8').trim()) await new Promise((r) => setTimeout(r, 50));
    return `http://127.0.0.1:${readFileSync(portFile, 'utf8').trim()}/`;
}

const urls = [await serve(siteA), await serve(siteB)];
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
const times = [[], []];
try {
    for (let round = 0; round < rounds; ++round) {
        for (const which of round % 2 ? [1, 0] : [0, 1]) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setCacheEnabled(false);
            await page.goto(urls[which], { waitUntil: 'load' });
            await page.waitForFunction(() => document.body.dataset.state === 'ready', { timeout: 20_000 });
            times[which].push(Number(await page.evaluate(() => document.body.dataset.startupMs)));
            await context.close();
        }
    }
} finally {
    await browser.close();
    for (const server of servers) server.kill();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (const [which, site] of [siteA, siteB].entries()) {
    console.log(`${site}: start-up median ${median(times[which])} ms of ${times[which].join(' ')}`);
}
console.log(`B / A: ${median(times[1].map((b, i) => b / times[0][i])).toFixed(2)}x (median of the paired ratios)`);
