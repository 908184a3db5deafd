// Levels as the module takes them: midgame depth x 100 + endgame threshold. The think
// solves for win/loss/draw at the threshold and one below, and exactly further on.

export const LEVEL_MAX = 6099;
export const LEVEL_DEPTH_FACTOR = 100;
export const MOST_SOLVED_EMPTIES = 59;

// Named levels for the picker, weakest first; the plies and the exact depth are the detail.
export const LEVEL_PRESETS = [
    { name: 'Beginner', level: 106 },
    { name: 'Novice', level: 310 },
    { name: 'Intermediate', level: 614 },
    { name: 'Advanced', level: 1018 },
    { name: 'Expert', level: 1220 },
    { name: 'Perfect endgame', level: 1222 },
];

// "Advanced (10 plies, exact from 16)"; a level of no preset reads as its figure.
export function levelName(level) {
    const preset = LEVEL_PRESETS.find((p) => p.level === level);
    const depth = Math.trunc(level / LEVEL_DEPTH_FACTOR);
    const threshold = level % LEVEL_DEPTH_FACTOR;
    const detail = `${depth === 1 ? '1 ply' : `${depth} plies`}${threshold >= 2 ? `, exact from ${threshold - 2}` : ''}`;
    return preset ? `${preset.name} (${detail})` : `Level ${level} (${detail})`;
}
export const DEFAULT_LEVEL = 1018;

// The level of a think that only solves the position exactly: no midgame phase.
export function exactSolveLevel(empties) {
    return empties + 2;
}

// Whether a think at `level` runs any phase on a position with `empties` empty squares:
// the midgame iterations run when the depth is at least 1 and below the empties, the
// endgame solve when the empties are at most the threshold (and at most 59). A level that
// runs neither searches nothing and reports an unscored legal move.
export function levelSearches(level, empties) {
    const depth = Math.trunc(level / LEVEL_DEPTH_FACTOR);
    const threshold = level % LEVEL_DEPTH_FACTOR;
    const midgame = depth >= 1 && empties > depth;
    const endgame = empties <= threshold && empties <= MOST_SOLVED_EMPTIES;
    return midgame || endgame;
}

// A solve with a midgame phase before it in the same think: the midgame's scores order the
// root moves, which the solve alone tries in a random order (more nodes, and a count that
// varies from run to run). As measured for the terminal host (cli/session/Levels.h): 8
// plies up to 19 empty squares, 14 from 20 on, none with 8 empty squares or fewer.
export const SOLVE_ORDER_DEPTH = 8;
export const SOLVE_ORDER_DEPTH_FAR = 14;
export const SOLVE_ORDER_FAR_EMPTIES = 20;
export function measuredSolveLevel(empties) {
    const depth = empties <= SOLVE_ORDER_DEPTH ? 0 : empties >= SOLVE_ORDER_FAR_EMPTIES ? SOLVE_ORDER_DEPTH_FAR : SOLVE_ORDER_DEPTH;
    return depth * LEVEL_DEPTH_FACTOR + empties + 2;
}

// The most empty squares solved when a level's depth reaches the end of the game, and the
// deepest midgame run in place of a longer solve.
export const AFFORDABLE_SOLVE_EMPTIES = 26;
export const AFFORDABLE_MIDGAME_DEPTH = 14;

// The level the page hands the module for this position: `level` itself when it searches.
// A depth at or beyond the empty squares asks for the whole game: up to
// AFFORDABLE_SOLVE_EMPTIES the exact solve, further out the deepest affordable midgame.
// Otherwise the midgame depth is brought within the position (at least 1), and where no
// midgame depth fits (a single empty square), the threshold is raised to cover it. The
// threshold is kept, so a later position that reaches it is still solved. The same rule as
// the terminal host program's (data/notation/levels.txt).
export function levelThatSearches(level, empties) {
    if (levelSearches(level, empties)) return level;
    const depth = Math.trunc(level / LEVEL_DEPTH_FACTOR);
    const threshold = level % LEVEL_DEPTH_FACTOR;
    if (empties < 2) return depth * LEVEL_DEPTH_FACTOR + empties;
    if (depth >= empties && empties <= AFFORDABLE_SOLVE_EMPTIES) return measuredSolveLevel(empties);
    if (depth >= empties) return AFFORDABLE_MIDGAME_DEPTH * LEVEL_DEPTH_FACTOR + threshold;
    const fitted = depth < 1 ? 1 : depth < empties ? depth : empties - 1;
    return fitted * LEVEL_DEPTH_FACTOR + threshold;
}

// A level typed by a person: a whole number 0..LEVEL_MAX, or null.
export function parseLevel(text) {
    const trimmed = String(text).trim();
    if (!/^\d{1,4}$/.test(trimmed)) return null;
    const level = Number(trimmed);
    return level <= LEVEL_MAX ? level : null;
}

// What a level does, in words: "10 plies, win/loss/draw at 18 and 17, exact from 16".
export function describeLevel(level) {
    const depth = Math.trunc(level / LEVEL_DEPTH_FACTOR);
    const threshold = level % LEVEL_DEPTH_FACTOR;
    const parts = [depth === 1 ? '1 ply' : `${depth} plies`];
    if (threshold >= 2) {
        parts.push(`win/loss/draw at ${threshold} and ${threshold - 1}`);
        parts.push(`exact from ${threshold - 2}`);
    } else if (threshold === 1) {
        parts.push('win/loss/draw at 1');
    } else {
        parts.push('no endgame solve');
    }
    return parts.join(', ');
}
