// Page open to the program's window in headless Chromium, and the page's memory:
// node web-open.cjs URL ROUNDS. Each round is a new browser: first a visit with nothing kept,
// then a second visit (the service worker's copy). Prints medians.
'use strict';
const fs = require('fs');
const { chromium } = require(process.env.KURUN_PLAYWRIGHT || 'playwright-core');
const [url, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 5);

const median = (a) => {
    const s = [...a].sort((x, y) => x - y);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function opened(page) {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 180000 });
    // The frame after the window is up: its first picture is on the page.
    return page.evaluate(() => new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())))));
}

function rssKiB(pid) {
    const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
}

async function main() {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
    if (process.getuid() === 0) args.push('--no-sandbox');
    const first = [], second = [], renderer = [], heap = [], wasm = [];
    for (let i = 0; i < rounds; i++) {
        const browser = await chromium.launch({
            executablePath: process.env.KURUN_CHROMIUM || '/usr/lib/chromium/chromium', args });
        const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
        const page = await context.newPage();
        first.push(await opened(page));
        await page.waitForTimeout(1000); // the service worker keeps its copy
        second.push(await opened(page));
        await page.waitForTimeout(5000); // as the desktop's figure: memory 5 s after the start
        const cdp = await browser.newBrowserCDPSession();
        const info = await cdp.send('SystemInfo.getProcessInfo');
        // The page's renderer is the largest (a service worker may have one of its own).
        const kib = Math.max(...info.processInfo.filter((p) => p.type === 'renderer').map((p) => rssKiB(p.id)));
        renderer.push(kib / 1024);
        wasm.push(await page.evaluate(() => {
            const m = window.kurunModule;
            return m && m.HEAPU8 ? m.HEAPU8.length / 1048576 : 0;
        }));
        const pcdp = await context.newCDPSession(page);
        await pcdp.send('Performance.enable');
        const metrics = (await pcdp.send('Performance.getMetrics')).metrics;
        heap.push(metrics.find((m) => m.name === 'JSHeapTotalSize').value / 1048576);
        await browser.close();
    }
    const f = (x) => x.toFixed(1);
    console.log(`rounds ${rounds}, viewport 1024 x 768`);
    console.log(`page open to window, first visit (ms)   ${f(median(first))}`);
    console.log(`page open to window, second visit (ms)  ${f(median(second))}`);
    console.log(`renderer resident memory at 5 s (MiB)   ${f(median(renderer))}`);
    console.log(`JavaScript heap (MiB)                   ${f(median(heap))}`);
    console.log(`the program's memory (wasm, MiB)        ${f(median(wasm))}`);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
