// Debian's headless Chromium, driven by playwright-core (no browser download).
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');

const CANDIDATES = [
  process.env.BREVANTO_CHROMIUM,
  '/usr/lib/chromium/chromium-headless-shell',
  '/usr/bin/chromium-headless-shell',
  '/usr/lib/chromium/chromium',
  '/usr/bin/chromium',
].filter(Boolean);

function executablePath() {
  const found = CANDIDATES.find((p) => fs.existsSync(p));
  if (!found) {
    throw new Error('no Chromium: install chromium-headless-shell (make ci-deps)');
  }
  return found;
}

function launch() {
  return chromium.launch({ executablePath: executablePath(), headless: true });
}

module.exports = { launch, executablePath };
