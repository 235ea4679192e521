// Drives the web app in Debian's Chromium, headless: node kurun-web.cjs URL OUT_DIR
// Prints one line per check and the figures (time to the window, memory) as JSON at the end.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require(process.env.KURUN_PLAYWRIGHT || 'playwright-core');

const [url, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const figures = {};
let failures = 0;

function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures++;
    return ok;
}

async function controls(page) {
    return page.evaluate(() => window.kurunModule && window.kurunModule.kurunControls
        ? window.kurunModule.kurunControls() : { controls: [], modal: '' });
}

async function find(page, kind, text, timeout = 15000) {
    const until = Date.now() + timeout;
    for (;;) {
        const c = (await controls(page)).controls.find(
            (e) => e.kind === kind && (text instanceof RegExp ? text.test(e.text) : e.text === text));
        if (c || Date.now() > until) return c;
        await page.waitForTimeout(100);
    }
}

async function click(page, c) {
    await page.mouse.click(c.x + c.w / 2, c.y + c.h / 2);
}

async function shot(page, name, clip) {
    const file = path.join(outDir, name);
    return page.screenshot({ path: file, clip });
}

async function open(page) {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 180000 });
    await page.waitForTimeout(300); // the first frames
    return page.evaluate(() => window.kurunShownAt);
}

// Where the clock face is: left of the read-out, in the layout's scale.
function faceClip(button) {
    // The ﾃｽﾄ button is at (400, 200) and 40 x 25 in the layout.
    const scale = button.w / 40;
    const left = button.x - 400 * scale, top = button.y - 200 * scale;
    return { x: left + 20 * scale, y: top + 20 * scale, width: 340 * scale, height: 340 * scale };
}

async function main() {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--lang=ja'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.KURUN_CHROMIUM || '/usr/lib/chromium/chromium',
        headless: true,
        args,
    });
    const context = await browser.newContext({
        viewport: { width: 1280, height: 800 }, locale: 'ja-JP', hasTouch: true });
    const page = await context.newPage();
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
    try {
        figures.firstOpenMs = Math.round(await open(page));
        await shot(page, '01-window.png');
        const test = await find(page, 'button', 'ﾃｽﾄ');
        check(test && test.w > 0, 'the window appears with its buttons');
        if (!test) throw new Error('no window');

        // The memory of the page: the renderer's JavaScript heap and the program's memory.
        const cdp = await context.newCDPSession(page);
        const metrics = (await cdp.send('Performance.getMetrics').catch(() => ({ metrics: [] }))).metrics;
        await cdp.send('Performance.enable');
        const m2 = (await cdp.send('Performance.getMetrics')).metrics;
        const metric = (n) => (m2.concat(metrics).find((m) => m.name === n) || {}).value;
        figures.jsHeapMB = Math.round(metric('JSHeapTotalSize') / 1048576 * 10) / 10;
        figures.wasmMemoryMB = await page.evaluate(() => {
            const m = window.kurunModule;
            const buffer = m && (m.HEAPU8 ? m.HEAPU8.buffer : m.wasmMemory && m.wasmMemory.buffer);
            return buffer ? Math.round(buffer.byteLength / 1048576 * 10) / 10 : null;
        });

        // じどう, touched as on a tablet: the live clock's second hand moves.
        const live = await find(page, 'check', 'じどう');
        await page.touchscreen.tap(live.x + live.w / 2, live.y + live.h / 2);
        await page.waitForTimeout(1200);
        const clip = faceClip(test);
        const a = await shot(page, '02-live-a.png', clip);
        await page.waitForTimeout(2100);
        const b = await shot(page, '02-live-b.png', clip);
        const liveNow = await find(page, 'check', 'じどう');
        check(liveNow.checked && !a.equals(b), 'じどう starts the live clock and the second hand moves');
        await click(page, liveNow); // off again

        // A preference kept across a reload: 先生用 → 時刻の読み方を表示.
        const teacher = await find(page, 'menu', /先生用/);
        await click(page, teacher);
        const reading = await find(page, 'item', /時刻の読み方/);
        check(!!reading, 'the teacher\'s menu opens');
        await shot(page, '03-menu.png');
        const before = reading ? reading.checked : undefined;
        if (reading) await click(page, reading);
        await page.waitForTimeout(800); // storage.js writes back after the file is closed
        figures.reloadOpenMs = Math.round(await open(page));
        await click(page, await find(page, 'menu', /先生用/));
        const after = await find(page, 'item', /時刻の読み方/);
        check(after && after.checked === !before, 'a saved setting survives a reload');
        await page.keyboard.press('Escape');
        await page.waitForTimeout(300);

        // Help: F1 opens it, とじる closes it.
        await page.keyboard.press('F1');
        const close = await find(page, 'button', 'とじる');
        check(close && /ヘルプ/.test(close.window), `F1 opens the help (${close && close.window})`);
        await shot(page, '04-help.png');
        if (close) await click(page, close);
        await page.waitForTimeout(300);

        // A test question, answered and marked.
        await click(page, await find(page, 'button', 'ﾃｽﾄ'));
        const answer = await find(page, 'button', '答え');
        check(!!answer, 'ﾃｽﾄ puts a question');
        await shot(page, '05-question.png');
        await click(page, answer);
        const next = await find(page, 'button', 'つぎ');
        check(!!next, 'the answer is marked (つぎ offered)');
        await shot(page, '06-marked.png');

        // A resize rescales the layout.
        await page.setViewportSize({ width: 900, height: 560 });
        await page.waitForTimeout(1500);
        const small = await find(page, 'button', 'つぎ');
        check(small && small.w < next.w * 0.8, `a resize rescales (button ${next.w} -> ${small && small.w} px)`);
        await shot(page, '07-resized.png');

        // F2 speaks the reading through the browser (silently where it has no Japanese voice).
        await page.keyboard.press('F2');
        await page.waitForTimeout(500);
        check(!consoleLines.some((l) => l.startsWith('pageerror')), 'F2 raises no error in the page');

        if (process.env.KURUN_WEB_DIALOGS !== '0') await dialogs(page);
        await refusedStorage(browser);
    } catch (e) {
        check(false, `no exception: ${e && e.stack || e}`);
        await shot(page, '99-failure.png').catch(() => {});
    }
    fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
    await browser.close();
    console.log('figures ' + JSON.stringify(figures));
    process.exit(failures ? 1 : 0);
}

// The dialogs, window-modal in the browser: やめ asks, the settings dialog saves the file.
async function dialogs(page) {
    await click(page, await find(page, 'button', 'やめ'));
    const yes = await find(page, 'button', 'はい');
    check(!!yes, 'やめ asks in a message box');
    await shot(page, '08-quit-box.png');
    if (yes) await click(page, yes);
    check(!!(await find(page, 'button', 'ﾃｽﾄ')), 'はい ends the test');

    await click(page, await find(page, 'menu', /先生用/));
    await click(page, await find(page, 'item', /問題設定/));
    const register = await find(page, 'check', /初期値/);
    check(!!register, 'the settings dialog opens');
    const lastKind = await find(page, 'check', 'すうじの時刻→はり');
    if (!register || !lastKind) return;
    await click(page, lastKind);
    if (!register.checked) await click(page, register);
    await shot(page, '09-settings.png');
    await click(page, await find(page, 'button', /設定/));
    await page.waitForTimeout(800);
    await open(page);
    await click(page, await find(page, 'menu', /先生用/));
    await click(page, await find(page, 'item', /問題設定/));
    const kept = await find(page, 'check', lastKind.text);
    check(kept && kept.checked === !lastKind.checked, 'the settings file is kept across a reload');
    await shot(page, '10-settings-again.png');
    const cancel = await find(page, 'button', '取消');
    if (cancel) await click(page, cancel);
    await page.waitForTimeout(300);

    // A whole test: ten questions, the score's box, the end-of-test dialog; やる starts again.
    await click(page, await find(page, 'button', 'ﾃｽﾄ'));
    for (let i = 0; i < 10; i++) {
        const a = await find(page, 'button', '答え', 5000);
        if (!a) break;
        await click(page, a);
        if (i < 9) await click(page, await find(page, 'button', 'つぎ', 5000));
    }
    const ok = await find(page, 'button', 'OK');
    check(ok && ok.window === 'テスト終り', 'the tenth answer gives the score in a box');
    await shot(page, '11-score.png');
    if (!ok) return;
    await click(page, ok);
    const again = await find(page, 'button', 'やる');
    check(!!again, 'then the end-of-test dialog asks');
    await shot(page, '12-end-dialog.png');
    if (!again) return;
    await click(page, await find(page, 'check', 'おなじもんだい'));
    await click(page, again);
    check(!!(await find(page, 'button', '答え')), 'やる starts the test again');
    await shot(page, '13-again.png');
}

// A browser that gives the page no storage (as a private window may): the page says so, and
// the program opens all the same.
async function refusedStorage(browser) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 640 } });
    await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new Error('refused'); } });
    });
    const page = await context.newPage();
    await open(page);
    const said = await page.evaluate(() => {
        const n = document.getElementById('notice');
        return n && getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    check(/ほぞん/.test(said), 'refused storage: the page says so');
    check(!!(await find(page, 'button', 'ﾃｽﾄ')), 'refused storage: the program opens all the same');
    await shot(page, '14-no-storage.png');
    await context.close();
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
