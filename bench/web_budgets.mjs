// The page's budgets in headless Chromium: the download (gzipped), the time from the start of the
// page's load to its first frame on the canvas, and a frame of Hole10 (logic, drawing and putting
// it on the canvas). Build first (scripts/web.sh); needs Chromium and tests/web's npm package
// (scripts/deps.sh --browser). Prints each figure beside its budget; exits 1 when one is over.
//   node bench/web_budgets.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openGame, site, startBrowser, step, viewport } from '../tests/web/harness.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const report = (what, value, unit, budget) => rows.push({ what, value, unit, budget, ok: value <= budget });

let bytes = 0;
for (const f of ['index.html', 'wickputt.js', 'wickputt.wasm', 'wickputt.data']) {
  const n = gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
  console.log(`  ${f}: ${(n / 1024).toFixed(1)} KB gzipped`);
  bytes += n;
}
report('download, gzipped', bytes / 1024, 'KB', 500);

const b = await startBrowser();
try {
  const loads = [];
  for (let i = 0; i < 7; i++) {
    const context = await b.browser.newContext({ viewport });  // empty cache each time
    const { page } = await openGame(context, b.url);
    await page.waitForFunction(() => Module.firstFrameMs > 0);
    loads.push(await page.evaluate(() => Module.firstFrameMs));
    await context.close();
  }
  report('first frame after the page starts loading (median of 7)', median(loads), 'ms', 1000);

  const context = await b.browser.newContext({ viewport });
  const { page } = await openGame(context, b.url, { frames: 'manual', room: 'Hole10' });
  await step(page, 60);
  const times = await page.evaluate(() => {
    const out = [];
    for (let i = 0; i < 600; i++) {
      const t = performance.now();
      Module._wp_web_step(1);
      out.push(performance.now() - t);
    }
    return out;
  });
  report('Hole10 frame: logic, drawing, canvas (median of 600)', median(times), 'ms', 2);
  report('Hole10 frame, 90th percentile (no budget)', [...times].sort((a, c) => a - c)[540], 'ms', Infinity);
  await context.close();
} finally {
  await b.close();
}

for (const r of rows)
  console.log(`${r.ok ? 'ok  ' : 'OVER'} ${r.what}: ${r.value.toFixed(2)} ${r.unit}` +
              (Number.isFinite(r.budget) ? ` (budget ${r.budget} ${r.unit})` : ''));
process.exit(rows.every((r) => r.ok) ? 0 : 1);
