// The case files of data/notation/, shared with the terminal host's tests: rows of fields
// split at '|', comments and blank lines left out, "\n" standing for a line break.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DATA = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../data/notation');

export function caseRows(name) {
    return readFileSync(path.join(DATA, name), 'utf8')
        .split('\n')
        .filter((line) => line.trim() !== '' && !line.startsWith('#'))
        .map((line) => line.split('|').map((field) => field.trim().replaceAll('\\n', '\n')));
}
