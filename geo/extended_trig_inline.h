// The definitions behind geo/extended_trig.h, in a header so that the
// distance, which calls them for every point, can have them inlined: sine,
// cosine and arc tangent by table and polynomial in extended, with the x87
// unit's fpatan and fsqrt where they are used. Every operation below is
// rounded to the extended format by itself (the build turns contraction off),
// and the order of the operations is the one written.
#pragma once

#include <cstdint>

#include "geo/extended_trig.h"
#include "runtime/extended.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "the extended arithmetic needs the x87 unit"
#endif

namespace pathmend {
namespace extended_trig_detail {

// 128/pi rounded to extended: only used to pick the multiple of pi/128, so
// its own rounding does not matter beyond choosing between two neighbours.
inline constexpr Extended kStepsPerRadian = 0xA2F9836E4E44152Ap-58L;
inline constexpr Extended kTwoTo63 = 0x8000000000000000p+0L;

// pi/128 = kStepPart1 + kStepPart2 + kStepPart3 to about 170 bits. The first
// two parts have at most 50 significant bits, so k * part is exact for every
// k below 2^14 (the distance needs k up to 2913), and a - k * kStepPart1 is
// exact as well (the two are within a factor of two of each other).
inline constexpr Extended kStepPart1 = 0x3243F6A8885A3p-55L;
inline constexpr Extended kStepPart2 = 0x234C4C6628B80p-109L;
inline constexpr Extended kStepPart3 = 0xDC1CD129024E088Ap-173L;

// sin(m pi/128) and cos(m pi/128) for m = 0 to 63 (a quarter turn), each as
// the extended value nearest to it plus the extended value nearest to the
// remainder: about 128 bits. Computed with 400-bit arithmetic.
struct Node {
  Extended sinHigh, sinLow, cosHigh, cosLow;
};
inline constexpr Node kNodes[] = {
    {0.0L, 0.0L, 0x8000000000000000p-63L, 0.0L},  // 0 pi/128
    {0xC90AAFBD1B33EFCAp-69L, -0xEB1848D0097CC34Fp-135L, 0xFFEC4304266865D9p-64L,
     0xACAEAA46CD2C2E65p-129L},  // 1 pi/128
    {0xC8FB2F886EC09F37p-68L, 0xD42F2A9656F8A2E2p-133L, 0xFFB10F1BCB6BEF1Dp-64L,
     0x843D1DB55EB28A7Cp-129L},  // 2 pi/128
    {0x96A9049670CFAE66p-67L, -0x88A8BF6B2C3CA3BFp-135L, 0xFF4E6D680C41D0A9p-64L,
     0xF668633F1AB85899p-132L},  // 3 pi/128
    {0xC8BD35E14DA15F0Fp-67L, -0xE31A4DDAD10231DCp-133L, 0xFEC46D1E89292CF0p-64L,
     0x82721DFB8E4DD3DFp-129L},  // 4 pi/128
    {0xFAB272B54B9871A2p-67L, 0xE08E535CADAF146Ep-132L, 0xFE1323870CFE9A3Ep-64L,
     -0xDE65C4D4C4931622p-129L},  // 5 pi/128
    {0x964083747309D113p-66L, 0xA89A11E07C1FE7F8p-142L, 0xFD3AABF84528B50Cp-64L,
     -0xA8CA13571F12A213p-131L},  // 6 pi/128
    {0xAF10A22459FE32A6p-66L, 0xFFBBCEED62C7C432p-132L, 0xFC3B27D38A5D49ABp-64L,
     0x959DE3FF2D705DA5p-130L},  // 7 pi/128
    {0xC7C5C1E34D3055B2p-66L, 0xB991801C9F99B0A0p-131L, 0xFB14BE7FBAE58156p-64L,
     0x85CA8D87F4A9C8BBp-130L},  // 8 pi/128
    {0xE05C1353F27B17E5p-66L, 0xEBC61ADE6CA83CCBp-134L, 0xF9C79D63272C4628p-64L,
     0x8A095C11A3365301p-129L},  // 9 pi/128
    {0xF8CFCBD90AF8D57Ap-66L, 0x8443B8974EE4B31Bp-131L, 0xF853F7DC9186B953p-64L,
     -0xE148E52D9DDDB916p-130L},  // 10 pi/128
    {0x888E93158FB3BB05p-65L, -0xCF7D5215599779F4p-130L, 0xF6BA073B424B19E8p-64L,
     0xB1E47D67307FF08Bp-130L},  // 11 pi/128
    {0x94A03176ACF82D46p-65L, -0xA368B1184B281159p-130L, 0xF4FA0AB6316ED2ECp-64L,
     0xB1E2E3F81DB8C62Bp-131L},  // 12 pi/128
    {0xA09AE4A0BB300A19p-65L, 0xBE257D128C0F302Cp-131L, 0xF314476247088F75p-64L,
     -0xB56F2847754552BBp-129L},  // 13 pi/128
    {0xAC7CD3AD58FEE7F1p-65L, -0xFDC0D58CF6200F84p-130L, 0xF1090827B43725FDp-64L,
     0xCE24FB66B650E62Bp-129L},  // 14 pi/128
    {0xB8442987D22CF577p-65L, -0xC678219317243890p-130L, 0xEED89DB66611E308p-64L,
     -0xF20E7BE093369FCAp-129L},  // 15 pi/128
    {0xC3EF1535754B168Dp-65L, 0xC48B0A967BF770DEp-131L, 0xEC835E79946A3145p-64L,
     0xFCC20463583AC302p-129L},  // 16 pi/128
    {0xCF7BCA1D476C516Ep-65L, -0xAFDADE848AA53A38p-130L, 0xEA09A68A6E49CD62p-64L,
     0xAD6A2DA50DAF411Ap-131L},  // 17 pi/128
    {0xDAE8804F0AE6015Bp-65L, 0xD8B2E5D060B8C0C0p-131L, 0xE76BD7A1E63B9786p-64L,
     0x92894A94EA454979p-131L},  // 18 pi/128
    {0xE63374C98E22F0B4p-65L, 0xA1CB386FF1EB4733p-131L, 0xE4AA5909A08FA7B4p-64L,
     0x913C2D733FAA8AE4p-131L},  // 19 pi/128
    {0xF15AE9C037B1D8F0p-65L, 0xD891D3C684161E3Bp-130L, 0xE1C5978C05ED8692p-64L,
     -0xB1757C8D073A7F00p-132L},  // 20 pi/128
    {0xFC5D26DFC4D5CFDAp-65L, 0x9F01F2444A42E346p-131L, 0xDEBE05637CA94CFBp-64L,
     0x963354E3FD875CDAp-129L},  // 21 pi/128
    {0x839C3CC917FF6CB5p-64L, -0x8050D1D01AEFEA82p-129L, 0xDB941A28CB71EC87p-64L,
     0xB066D8C94F690FEFp-130L},  // 22 pi/128
    {0x88F59AA0DA591422p-64L, -0x8EDA6AF93C4E6F68p-129L, 0xD84852C0A80FFCDBp-64L,
     0x92E7F80198D5D28Fp-130L},  // 23 pi/128
    {0x8E39D9CD73464365p-64L, -0x88B6602680156F31p-129L, 0xD4DB3148750D181Ap-64L,
     -0x9CF17492537C1975p-132L},  // 24 pi/128
    {0x93682A66E896F545p-64L, -0x9D0FBCDDC31C7D23p-129L, 0xD14D3D02313C0EEDp-64L,
     0xE89FD441D157DF24p-129L},  // 25 pi/128
    {0x987FBFE70B81A708p-64L, 0xCE76422D643D2E33p-131L, 0xCD9F023F9C3A059Ep-64L,
     0x8EBCC76DC5E692A6p-130L},  // 26 pi/128
    {0x9D7FD1490285C9E4p-64L, -0xED0E355B4E3A8CC4p-131L, 0xC9D1124C931FDA7Bp-64L,
     -0xF995B7C83D2D9BB5p-129L},  // 27 pi/128
    {0xA267992848EEB0C0p-64L, 0xED459FB8D6688D37p-130L, 0xC5E40358A8BA05A7p-64L,
     0x87B44BB324CE64D6p-129L},  // 28 pi/128
    {0xA73655DF1F2F489Ep-64L, 0xA4FB73ACC9A34515p-131L, 0xC1D8705FFCBB6E91p-64L,
     -0x841F1D468E9BE852p-129L},  // 29 pi/128
    {0xABEB49A46764FD15p-64L, 0xDF66D4044E0D4A61p-131L, 0xBDAEF913557D76F1p-64L,
     -0xA6F59BE15AE52547p-129L},  // 30 pi/128
    {0xB085BAA8E966F6DBp-64L, -0xD9A97F951B5A1973p-131L, 0xB96841BF7FFCB21Bp-64L,
     -0xC43C389BA8E81649p-129L},  // 31 pi/128
    {0xB504F333F9DE6484p-64L, 0xB2FB1366EA957D3Ep-129L, 0xB504F333F9DE6484p-64L,
     0xB2FB1366EA957D3Ep-129L},  // 32 pi/128
    {0xB96841BF7FFCB21Bp-64L, -0xC43C389BA8E81649p-129L, 0xB085BAA8E966F6DBp-64L,
     -0xD9A97F951B5A1973p-131L},  // 33 pi/128
    {0xBDAEF913557D76F1p-64L, -0xA6F59BE15AE52547p-129L, 0xABEB49A46764FD15p-64L,
     0xDF66D4044E0D4A61p-131L},  // 34 pi/128
    {0xC1D8705FFCBB6E91p-64L, -0x841F1D468E9BE852p-129L, 0xA73655DF1F2F489Ep-64L,
     0xA4FB73ACC9A34515p-131L},  // 35 pi/128
    {0xC5E40358A8BA05A7p-64L, 0x87B44BB324CE64D6p-129L, 0xA267992848EEB0C0p-64L,
     0xED459FB8D6688D37p-130L},  // 36 pi/128
    {0xC9D1124C931FDA7Bp-64L, -0xF995B7C83D2D9BB5p-129L, 0x9D7FD1490285C9E4p-64L,
     -0xED0E355B4E3A8CC4p-131L},  // 37 pi/128
    {0xCD9F023F9C3A059Ep-64L, 0x8EBCC76DC5E692A6p-130L, 0x987FBFE70B81A708p-64L,
     0xCE76422D643D2E33p-131L},  // 38 pi/128
    {0xD14D3D02313C0EEDp-64L, 0xE89FD441D157DF24p-129L, 0x93682A66E896F545p-64L,
     -0x9D0FBCDDC31C7D23p-129L},  // 39 pi/128
    {0xD4DB3148750D181Ap-64L, -0x9CF17492537C1975p-132L, 0x8E39D9CD73464365p-64L,
     -0x88B6602680156F31p-129L},  // 40 pi/128
    {0xD84852C0A80FFCDBp-64L, 0x92E7F80198D5D28Fp-130L, 0x88F59AA0DA591422p-64L,
     -0x8EDA6AF93C4E6F68p-129L},  // 41 pi/128
    {0xDB941A28CB71EC87p-64L, 0xB066D8C94F690FEFp-130L, 0x839C3CC917FF6CB5p-64L,
     -0x8050D1D01AEFEA82p-129L},  // 42 pi/128
    {0xDEBE05637CA94CFBp-64L, 0x963354E3FD875CDAp-129L, 0xFC5D26DFC4D5CFDAp-65L,
     0x9F01F2444A42E346p-131L},  // 43 pi/128
    {0xE1C5978C05ED8692p-64L, -0xB1757C8D073A7F00p-132L, 0xF15AE9C037B1D8F0p-65L,
     0xD891D3C684161E3Bp-130L},  // 44 pi/128
    {0xE4AA5909A08FA7B4p-64L, 0x913C2D733FAA8AE4p-131L, 0xE63374C98E22F0B4p-65L,
     0xA1CB386FF1EB4733p-131L},  // 45 pi/128
    {0xE76BD7A1E63B9786p-64L, 0x92894A94EA454979p-131L, 0xDAE8804F0AE6015Bp-65L,
     0xD8B2E5D060B8C0C0p-131L},  // 46 pi/128
    {0xEA09A68A6E49CD62p-64L, 0xAD6A2DA50DAF411Ap-131L, 0xCF7BCA1D476C516Ep-65L,
     -0xAFDADE848AA53A38p-130L},  // 47 pi/128
    {0xEC835E79946A3145p-64L, 0xFCC20463583AC302p-129L, 0xC3EF1535754B168Dp-65L,
     0xC48B0A967BF770DEp-131L},  // 48 pi/128
    {0xEED89DB66611E308p-64L, -0xF20E7BE093369FCAp-129L, 0xB8442987D22CF577p-65L,
     -0xC678219317243890p-130L},  // 49 pi/128
    {0xF1090827B43725FDp-64L, 0xCE24FB66B650E62Bp-129L, 0xAC7CD3AD58FEE7F1p-65L,
     -0xFDC0D58CF6200F84p-130L},  // 50 pi/128
    {0xF314476247088F75p-64L, -0xB56F2847754552BBp-129L, 0xA09AE4A0BB300A19p-65L,
     0xBE257D128C0F302Cp-131L},  // 51 pi/128
    {0xF4FA0AB6316ED2ECp-64L, 0xB1E2E3F81DB8C62Bp-131L, 0x94A03176ACF82D46p-65L,
     -0xA368B1184B281159p-130L},  // 52 pi/128
    {0xF6BA073B424B19E8p-64L, 0xB1E47D67307FF08Bp-130L, 0x888E93158FB3BB05p-65L,
     -0xCF7D5215599779F4p-130L},  // 53 pi/128
    {0xF853F7DC9186B953p-64L, -0xE148E52D9DDDB916p-130L, 0xF8CFCBD90AF8D57Ap-66L,
     0x8443B8974EE4B31Bp-131L},  // 54 pi/128
    {0xF9C79D63272C4628p-64L, 0x8A095C11A3365301p-129L, 0xE05C1353F27B17E5p-66L,
     0xEBC61ADE6CA83CCBp-134L},  // 55 pi/128
    {0xFB14BE7FBAE58156p-64L, 0x85CA8D87F4A9C8BBp-130L, 0xC7C5C1E34D3055B2p-66L,
     0xB991801C9F99B0A0p-131L},  // 56 pi/128
    {0xFC3B27D38A5D49ABp-64L, 0x959DE3FF2D705DA5p-130L, 0xAF10A22459FE32A6p-66L,
     0xFFBBCEED62C7C432p-132L},  // 57 pi/128
    {0xFD3AABF84528B50Cp-64L, -0xA8CA13571F12A213p-131L, 0x964083747309D113p-66L,
     0xA89A11E07C1FE7F8p-142L},  // 58 pi/128
    {0xFE1323870CFE9A3Ep-64L, -0xDE65C4D4C4931622p-129L, 0xFAB272B54B9871A2p-67L,
     0xE08E535CADAF146Ep-132L},  // 59 pi/128
    {0xFEC46D1E89292CF0p-64L, 0x82721DFB8E4DD3DFp-129L, 0xC8BD35E14DA15F0Fp-67L,
     -0xE31A4DDAD10231DCp-133L},  // 60 pi/128
    {0xFF4E6D680C41D0A9p-64L, 0xF668633F1AB85899p-132L, 0x96A9049670CFAE66p-67L,
     -0x88A8BF6B2C3CA3BFp-135L},  // 61 pi/128
    {0xFFB10F1BCB6BEF1Dp-64L, 0x843D1DB55EB28A7Cp-129L, 0xC8FB2F886EC09F37p-68L,
     0xD42F2A9656F8A2E2p-133L},  // 62 pi/128
    {0xFFEC4304266865D9p-64L, 0xACAEAA46CD2C2E65p-129L, 0xC90AAFBD1B33EFCAp-69L,
     -0xEB1848D0097CC34Fp-135L},  // 63 pi/128
};
inline constexpr std::uint32_t kNodesPerQuadrant = 64;

// Taylor coefficients of sin b - b and cos b - 1 (c2 = -1/2 is exact). For
// |b| <= 1.5 pi/128 the first omitted terms, b^11/11! and b^10/10!, are
// below 2^-73 of the sine and 2^-69 of the cosine.
inline constexpr Extended kS3 = -1.0L / 6, kS5 = 1.0L / 120, kS7 = -1.0L / 5040,
                          kS9 = 1.0L / 362880;
inline constexpr Extended kC2 = -0.5L, kC4 = 1.0L / 24, kC6 = -1.0L / 720, kC8 = 1.0L / 40320;

// Taylor coefficients of atan q - q. For |q| <= 2^-8 the first omitted term,
// q^11/11, is below 2^-83 of the result.
inline constexpr Extended kA3 = -1.0L / 3, kA5 = 1.0L / 5, kA7 = -1.0L / 7, kA9 = 1.0L / 9;

// Splits a value into a high part of 32 significant bits and the rest
// (Veltkamp): the product of two high parts, or of a high and a low part, is
// then exact in extended.
inline constexpr Extended kSplitter = 4294967297.0L;  // 2^32 + 1

// The low 16 bits of the significand of 2^63 + n, for an integer n: n mod
// 65536, read without a float to integer conversion (which on the x87 means
// switching the rounding mode).
inline std::uint32_t Low16Bits(Extended shifted) {
  return static_cast<std::uint32_t>(BitsOf(shifted).significand & 0xFFFFu);
}

inline Extended X87ArcTangent2(Extended y, Extended x) {
  // fpatan computes the angle of (st(0), st(1)) = (x, y) and pops.
  Extended angle;
  __asm__("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
  return angle;
}

}  // namespace extended_trig_detail

[[gnu::always_inline]] inline SineCosine ExtendedSinCos(Extended x) {
  using namespace extended_trig_detail;
  const bool negative = x < 0.0L;
  const Extended a = negative ? -x : x;

  // Nearest multiple k of pi/128 (a tie may go either way). Adding 2^63
  // leaves a sum whose last place is worth 1, so the addition rounds to the
  // integer.
  const Extended shifted = a * kStepsPerRadian + kTwoTo63;
  std::uint32_t k = Low16Bits(shifted);
  Extended steps = shifted - kTwoTo63;
  // Next to a zero of the sine or the cosine (node 1 or 63 of a quadrant)
  // the node's value is no larger than the correction; the zero itself, one
  // step further, is the better node: its sine is 0 and its cosine 1.
  const std::uint32_t node = k % kNodesPerQuadrant;
  if (node == 1) {
    k -= 1;
    steps -= 1.0L;
  } else if (node == kNodesPerQuadrant - 1) {
    k += 1;
    steps += 1.0L;
  }

  // b + low = a - k pi/128, |b| <= 1.5 pi/128. a - k * part1 is exact; the
  // subtraction of k * part2 keeps its rounding error (two-sum), and
  // k * part3 goes into the low part.
  const Extended t = a - steps * kStepPart1;
  const Extended p2 = steps * kStepPart2;
  const Extended b = t - p2;
  const Extended back = b - t;
  const Extended low = ((t - (b - back)) - (p2 + back)) - steps * kStepPart3;

  // With beta = b + low: sin beta - b and cos beta - 1, to well below the
  // last place of the results they are added to.
  const Extended z = b * b;
  const Extended sinRest = b * z * (kS3 + z * (kS5 + z * (kS7 + z * kS9))) + low;
  const Extended cosRest = z * (kC2 + z * (kC4 + z * (kC6 + z * kC8))) - b * low;

  // With S and C the sine and cosine of the node:
  // sin(node + beta) = S + C b + (S (cos beta - 1) + C (sin beta - b)) and
  // cos(node + beta) = C - S b + (C (cos beta - 1) - S (sin beta - b)), the
  // large terms added last. A quadrant further turns them by a right angle.
  const Node& n = kNodes[k % kNodesPerQuadrant];
  const Extended s =
      n.sinHigh + (n.cosHigh * b + ((n.sinLow + n.sinHigh * cosRest) + n.cosHigh * sinRest));
  const Extended c =
      n.cosHigh + (-(n.sinHigh * b) + ((n.cosLow + n.cosHigh * cosRest) - n.sinHigh * sinRest));

  SineCosine result{};
  switch ((k / kNodesPerQuadrant) % 4) {
    case 0: result = {s, c}; break;
    case 1: result = {c, -s}; break;
    case 2: result = {-s, -c}; break;
    default: result = {-c, s}; break;
  }
  if (negative) result.sine = -result.sine;
  return result;
}

inline Extended ExtendedArcTangent2(Extended y, Extended x) {
  using namespace extended_trig_detail;
  // The polynomial path takes 0 < |y| <= x / 256 with x well inside the
  // format's range, so that splitting x cannot overflow; zero, infinite and
  // not-a-number operands and every larger angle go to fpatan.
  const Extended size = y < 0.0L ? -y : y;
  if (!(size > 0.0L && size * 256.0L <= x && x < 0x1p+16000L)) return X87ArcTangent2(y, x);

  // q = |y| / x rounded, and its remainder |y| - q x exactly: both factors
  // split into 32-bit halves so that each partial product is exact, and the
  // first subtraction is exact because q x is within a rounding of |y|.
  const Extended inverse = 1.0L / x;
  const Extended q = size / x;
  const Extended qSplit = q * kSplitter;
  const Extended qHigh = qSplit - (qSplit - q);
  const Extended qLow = q - qHigh;
  const Extended xSplit = x * kSplitter;
  const Extended xHigh = xSplit - (xSplit - x);
  const Extended xLow = x - xHigh;
  const Extended remainder = (((size - qHigh * xHigh) - qHigh * xLow) - qLow * xHigh) - qLow * xLow;
  // The remainder over x: the correction to q, below one unit of q, so the
  // rounding of the reciprocal (formed alongside q, not after it) is far
  // below the last place of the result.
  const Extended correction = remainder * inverse;

  // atan(q + correction) = q + correction + q^3 (-1/3 + q^2/5 - ...), the
  // quotient added last.
  const Extended z = q * q;
  const Extended angle = q + (correction + q * z * (kA3 + z * (kA5 + z * (kA7 + z * kA9))));
  return y < 0.0L ? -angle : angle;
}

inline Extended ExtendedSquareRoot(Extended x) {
  Extended root;
  __asm__("fsqrt" : "=t"(root) : "0"(x));
  return root;
}

}  // namespace pathmend
