#pragma once

#include <bit>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardCopy.h"
#include "board/TargetForms.h"

#if defined(ORVANE_SSE2_FORMS)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(ORVANE_WASM_SIMD_FORMS)
#include <wasm_simd128.h>
#endif

namespace orvane {

// Writes `from` to `to` with `side` on every square of `changed`: the position after a
// move made from the position before it, the placed square and the flipped discs in
// `changed`. Every byte of `to` is written; the boards must not overlap.
inline void WriteMovedBoardByBytes(int8_t* to, const int8_t* from, Side side, uint64_t changed) {
    CopyBoard(to, from);
    for (; changed != 0; changed &= changed - 1)
        to[std::countr_zero(changed)] = static_cast<int8_t>(side);
}

#if defined(ORVANE_SSE2_FORMS)
// The same sixteen squares at a time, with no branch on how many discs a move flips: each
// square's bit of `changed` is spread over its byte (sixteen bits copied into both halves
// of the lanes, then each lane keeps its own bit), and the byte taken from `side` or from
// `from` by that mask.
ORVANE_SSE2_TARGET inline void WriteMovedBoardBySse2(int8_t* to, const int8_t* from, Side side,
                                                     uint64_t changed) {
    constexpr int32_t LANES = 16;
    const __m128i laneBit =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i own = _mm_set1_epi8(static_cast<char>(side));
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const auto bits = static_cast<int32_t>((changed >> (LANES * part)) & 0xFFFF);
        __m128i spread = _mm_cvtsi32_si128(bits);     // bytes b0 b1
        spread = _mm_unpacklo_epi8(spread, spread);   // b0 b0 b1 b1
        spread = _mm_unpacklo_epi16(spread, spread);  // b0 x4, b1 x4
        spread = _mm_unpacklo_epi32(spread, spread);  // b0 x8, b1 x8
        const __m128i mask = _mm_cmpeq_epi8(_mm_and_si128(spread, laneBit), laneBit);
        const __m128i before =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + LANES * part));
        const __m128i after =
            _mm_or_si128(_mm_and_si128(mask, own), _mm_andnot_si128(mask, before));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + LANES * part), after);
    }
}
#endif

#if defined(ORVANE_SSE2_FORMS)
// The same from `changed` in the low lane of an SSE2 register, as the searches that keep
// their sets there hold it: each of its eight bytes spread over the eight squares it stands
// for by unpacking, with no trip through the general registers.
ORVANE_SSE2_TARGET inline void WriteMovedBoardByPair(int8_t* to, const int8_t* from, Side side,
                                                     __m128i changed) {
    constexpr int32_t LANES = 16;
    const __m128i laneBit =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i own = _mm_set1_epi8(static_cast<char>(side));
    const __m128i pairs = _mm_unpacklo_epi8(changed, changed);     // b0 b0 b1 b1 .. b7 b7
    const __m128i fours = _mm_unpacklo_epi16(pairs, pairs);        // b0 x4 .. b3 x4
    const __m128i higherFours = _mm_unpackhi_epi16(pairs, pairs);  // b4 x4 .. b7 x4
    const __m128i spread[BOARD_SQUARES / LANES] = {
        _mm_unpacklo_epi32(fours, fours), _mm_unpackhi_epi32(fours, fours),
        _mm_unpacklo_epi32(higherFours, higherFours), _mm_unpackhi_epi32(higherFours, higherFours)};
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const __m128i mask = _mm_cmpeq_epi8(_mm_and_si128(spread[part], laneBit), laneBit);
        const __m128i before =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + LANES * part));
        const __m128i after =
            _mm_or_si128(_mm_and_si128(mask, own), _mm_andnot_si128(mask, before));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + LANES * part), after);
    }
}
#endif

#if defined(__x86_64__)
// The same 32 squares at a time (AVX2), for a node compiled for AVX2: the 32 bits of each
// half of `changed` broadcast, each byte lane picking its byte of them and keeping its bit.
// The board after the move in two registers, squares 0-31 and 32-63, for a node that
// reads it there (the midgame's last ply evaluates it without writing it).
[[gnu::target("avx2")]] inline void MovedBoardByAvx2(const int8_t* from, Side side,
                                                     uint64_t changed, __m256i (&halves)[2]) {
    constexpr int32_t LANES = 32;
    const __m256i laneBit = _mm256_set1_epi64x(static_cast<int64_t>(0x8040201008040201));
    const __m256i byteOfBits = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i own = _mm256_set1_epi8(static_cast<char>(side));
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const auto bits = static_cast<int32_t>(changed >> (LANES * part));
        const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(bits), byteOfBits);
        const __m256i mask = _mm256_cmpeq_epi8(_mm256_and_si256(spread, laneBit), laneBit);
        const __m256i before =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + LANES * part));
        halves[part] = _mm256_blendv_epi8(before, own, mask);
    }
}

[[gnu::target("avx2")]] inline void WriteMovedBoardByAvx2(int8_t* to, const int8_t* from, Side side,
                                                          uint64_t changed) {
    __m256i halves[2];
    MovedBoardByAvx2(from, side, changed, halves);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), halves[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + BOARD_SQUARES / 2), halves[1]);
}
#endif

#if defined(ORVANE_WASM_SIMD_FORMS)
// The same in WebAssembly SIMD's own operations, as the engine that runs it builds them into
// one or two instructions each: the eight bytes of `changed` spread over their squares by
// interleaving shuffles alone (no constant to build), each square's bit tested against zero
// (a compare for "equal"; "not equal" has no instruction of its own), and the byte taken by
// one select. The board after the move in four values, squares 0-15, 16-31, 32-47 and
// 48-63, for a node that reads it there (the midgame's last ply evaluates it unwritten).
inline void MovedBoardBySimd128(const int8_t* from, Side side, uint64_t changed,
                                v128_t (&quarters)[4]) {
    constexpr int32_t LANES = 16;
    const v128_t laneBit = wasm_i64x2_splat(static_cast<int64_t>(0x8040201008040201));
    const v128_t own = wasm_i8x16_splat(static_cast<int8_t>(side));
    const v128_t bytes = wasm_i64x2_splat(static_cast<int64_t>(changed));
    const v128_t pairs =  // b0 b0 b1 b1 .. b7 b7
        wasm_i8x16_shuffle(bytes, bytes, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const v128_t fours = wasm_i16x8_shuffle(pairs, pairs, 0, 0, 1, 1, 2, 2, 3, 3);
    const v128_t higherFours = wasm_i16x8_shuffle(pairs, pairs, 4, 4, 5, 5, 6, 6, 7, 7);
    const v128_t spread[BOARD_SQUARES / LANES] = {
        wasm_i32x4_shuffle(fours, fours, 0, 0, 1, 1), wasm_i32x4_shuffle(fours, fours, 2, 2, 3, 3),
        wasm_i32x4_shuffle(higherFours, higherFours, 0, 0, 1, 1),
        wasm_i32x4_shuffle(higherFours, higherFours, 2, 2, 3, 3)};
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const v128_t unchanged =
            wasm_i8x16_eq(wasm_v128_and(spread[part], laneBit), wasm_i64x2_const(0, 0));
        const v128_t before = wasm_v128_load(from + LANES * part);
        quarters[part] = wasm_v128_bitselect(before, own, unchanged);
    }
}

inline void WriteMovedBoardBySimd128(int8_t* to, const int8_t* from, Side side, uint64_t changed) {
    constexpr int32_t LANES = 16;
    v128_t quarters[BOARD_SQUARES / LANES];
    MovedBoardBySimd128(from, side, changed, quarters);
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part)
        wasm_v128_store(to + LANES * part, quarters[part]);
}
#endif

inline void WriteMovedBoard(int8_t* to, const int8_t* from, Side side, uint64_t changed) {
#if defined(ORVANE_WASM_SIMD_FORMS)
    WriteMovedBoardBySimd128(to, from, side, changed);
#else
#if defined(ORVANE_SSE2_FORMS)
    if (ProcessorHasSse2) {
        WriteMovedBoardBySse2(to, from, side, changed);
        return;
    }
#endif
    WriteMovedBoardByBytes(to, from, side, changed);
#endif
}

// WriteMovedBoard in the form a search node of form FORM writes it (TargetForms.h).
template <NodeForm FORM>
inline void WriteMovedBoardIn(int8_t* to, const int8_t* from, Side side, uint64_t changed) {
#if defined(__x86_64__)
    if constexpr (FORM == NodeForm::AVX2) {
        WriteMovedBoardByAvx2(to, from, side, changed);
        return;
    }
#endif
    WriteMovedBoard(to, from, side, changed);
}

}  // namespace orvane
