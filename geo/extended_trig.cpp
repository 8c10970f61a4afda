// Sine, cosine and arc tangent by table and polynomial in extended, with the
// x87 unit's fpatan and fsqrt where they are used. Every operation below is
// rounded to the extended format by itself (the build turns contraction off),
// and the order of the operations is the one written.
#include "geo/extended_trig.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace pathmend {
namespace {

#if !(defined(__x86_64__) || defined(__i386__))
#error "the extended arithmetic needs the x87 unit"
#endif

// 2/pi rounded to extended: only used to pick the quadrant, so its own
// rounding does not matter beyond choosing between two neighbouring k.
constexpr Extended kTwoOverPi = 0xA2F9836E4E44152Ap-64L;
constexpr Extended kTwoTo63 = 0x8000000000000000p+0L;

// pi/2 = kPiOver2Part1 + kPiOver2Part2 + kPiOver2Part3 to about 180 bits. The
// first two parts have at most 57 significant bits, so k * part is exact for
// every k below 128, and the first subtraction is exact as well.
constexpr Extended kPiOver2Part1 = 0xC90FDAA22168C200p-63L;
constexpr Extended kPiOver2Part2 = 0xD313198A2E037000p-121L;
constexpr Extended kPiOver2Part3 = 0xE68948127044533Ep-178L;

// sin(j/64) and cos(j/64) for j = 0 to 51 (51/64 is just beyond pi/4), each
// as the extended value nearest to it plus the extended value nearest to the
// remainder: about 128 bits. Computed with 300-bit arithmetic.
struct Node {
  Extended sinHigh, sinLow, cosHigh, cosLow;
};
constexpr Node kNodes[] = {
    {0.0L, 0.0L, 0x8000000000000000p-63L, 0.0L},  // 0/64
    {0xFFFD55577776A76Bp-70L, -0xB639A9F077611ACFp-135L, 0xFFF8000AAAA4FA51p-64L,
     0x8A280E97BCD59C8Ap-129L},  // 1/64
    {0xFFF5557777437465p-69L, 0xFE41376D47919579p-134L, 0xFFE000AAA93E9589p-64L,
     0xAEDB49D92928DF73p-129L},  // 2/64
    {0xBFEE008197DD454Dp-68L, -0xDEFA374CBCCEE2A3p-134L, 0xFFB8035FEFCCF675p-64L,
     -0xED58192357AF9F27p-130L},  // 3/64
    {0xFFD557776A76D5A6p-68L, -0xB6993425B4AD4D41p-134L, 0xFF800AAA4FA69A65p-64L,
     0xE1EE6509BC42B71Fp-133L},  // 4/64
    {0x9FD658968BAAD4DCp-67L, -0xC8A94CA345B0E6DFp-133L, 0xFF381A094F7B771Ap-64L,
     0xBCC83690697C0C57p-133L},  // 5/64
    {0xBFB808192A8720D8p-67L, -0xF4B9FFEBF97BFE07p-134L, 0xFEE035FBF35CDA63p-64L,
     0x815A9AFC6DACA37Fp-130L},  // 6/64
    {0xDF8DBC2B41C8EBD2p-67L, 0xC20EF52663E52B02p-133L, 0xFE78640074CD88F5p-64L,
     0xF5E1B461AB08D957p-131L},  // 7/64
    {0xFF5577743771AE50p-67L, 0xD350CE43F13F0B4Bp-133L, 0xFE00AA93EADE9B6Dp-64L,
     0xF35094EFB78C672Bp-131L},  // 8/64
    {0x8F869EBD7E757522p-66L, 0xD5ECD12CB6945E90p-134L, 0xFD791131E25E97ABp-64L,
     0xA98F662EC4BA5983p-129L},  // 9/64
    {0x9F598962EB365A90p-66L, -0xA665264D1BC1535Ep-131L, 0xFCE1A053E621438Bp-64L,
     0xDAC18EDD188B7E15p-129L},  // 10/64
    {0xAF227E7D09379521p-66L, 0xEF3E701D928A4A96p-131L, 0xFC3A6170F767AC73p-64L,
     0xBAC7B3353A873C3Bp-129L},  // 11/64
    {0xBEE0817DD795A8ADp-66L, 0xB50E23C97C2B12C4p-131L, 0xFB835EFCF670DD2Dp-64L,
     -0xC80C36DCB408AF61p-131L},  // 12/64
    {0xCE9296867618919Cp-66L, 0x87B016226FA7D28Ap-131L, 0xFABCA467FB3CB8F2p-64L,
     -0xBE583F89C5731487p-130L},  // 13/64
    {0xDE37C276E30CCB38p-66L, 0xD2B53D865582E452p-132L, 0xF9E63E1D9E8B6F6Fp-64L,
     0xB8A5AEB96D7B6704p-130L},  // 14/64
    {0xEDCF0AFDAD2E7D9Ap-66L, 0xEF9499C81F0D9651p-132L, 0xF90039843324F9B9p-64L,
     0x8082D833096D97DAp-129L},  // 15/64
    {0xFD5776A798ABB5D4p-66L, 0x9DEBDC7351E8B1AFp-131L, 0xF80AA4FBEF750BA8p-64L,
     -0xF859868D40D60EB8p-129L},  // 16/64
    {0x866806779B21ACC1p-65L, -0xC28324F8AD1EEEB9p-130L, 0xF7058FDE0788DFC8p-64L,
     0xB71FD10F13C9E84Ap-133L},  // 17/64
    {0x8E1BEB2635C3B28Cp-65L, 0xEDFC1B9FE8FFC637p-133L, 0xF5F10A7BB77D3DFAp-64L,
     0xC1DA8B5784278328p-132L},  // 18/64
    {0x95C6EE21F5A4F915p-65L, 0xA7133E5B00D466E7p-130L, 0xF4CD261D3E6C15BBp-64L,
     0xDA721D618C34AB00p-130L},  // 19/64
    {0x9D6894BB4E9EC004p-65L, 0xF554121E0E69C511p-133L, 0xF399F500C9E9FD38p-64L,
     -0xA2CD51B384A8EF12p-129L},  // 20/64
    {0xA50064D879E90304p-65L, 0xEE9AEC23AB20B082p-130L, 0xF2578A595224DD2Ep-64L,
     0xD7F45D65F3398CEAp-129L},  // 21/64
    {0xAC8DE4FD17ACB97Cp-65L, 0xE97587FC195C8A44p-130L, 0xF105FA4D66B607A6p-64L,
     0xFA89C084E4A40887p-129L},  // 22/64
    {0xB4109C51C6BFB44Fp-65L, -0x9202444AACE28B31p-132L, 0xEFA559F5EC3AEC3Ap-64L,
     0x9D6066324F145A84p-129L},  // 23/64
    {0xBB8812ABB2109E91p-65L, 0xA519D68926379761p-130L, 0xEE35BF5CCAC89053p-64L,
     -0xC9B889232CB16E07p-130L},  // 24/64
    {0xC2F3D094134A4B15p-65L, -0xFC592814C7F06B68p-130L, 0xECB7417B8D4EE3FFp-64L,
     -0xF21516FE3156DC38p-130L},  // 25/64
    {0xCA535F4FAA36252Cp-65L, 0xC7B065F02A102847p-130L, 0xEB29F839F201FD14p-64L,
     -0x8D90D2FB0DD2B0E2p-129L},  // 26/64
    {0xD1A648E628664F2Ep-65L, 0xEF1C4AF313337712p-130L, 0xE98DFC6C6BE031E6p-64L,
     0xDD3089CBDD18A75Bp-132L},  // 27/64
    {0xD8EC182990B0B4A4p-65L, -0x90B2E67D464EB54Ep-130L, 0xE7E367D2956CFB17p-64L,
     -0x92ABDC357CC65FF5p-129L},  // 28/64
    {0xE02458BD8A05191Ap-65L, -0xCC540B02CBF333C8p-136L, 0xE62A551594B970A7p-64L,
     0xE162BA83A981C908p-129L},  // 29/64
    {0xE74E971EA528F6D0p-65L, 0xDD7B494759FD810Cp-131L, 0xE462DFC670D421ABp-64L,
     0xF468564048A3C51Bp-130L},  // 30/64
    {0xEE6A60A994E4D21Bp-65L, -0xCE47A38099865318p-130L, 0xE28D245C58BAEF72p-64L,
     0x89788CAAF000F10Ep-130L},  // 31/64
    {0xF57743A2582F7F44p-65L, -0x9B43C9B027C8499Ap-130L, 0xE0A94032DBEA7CEEp-64L,
     -0x8444C4BA0A0A4CF5p-129L},  // 32/64
    {0xFC74CF3B55E4B8CFp-65L, -0xD5EA1A5FEB97B4DFp-131L, 0xDEB7518814A7A932p-64L,
     -0x8866EE7DEC657C76p-129L},  // 33/64
    {0x81B149CE34CAA5A5p-64L, -0xCD78397B01594AACp-131L, 0xDCB7777AC4207051p-64L,
     0xD1E63C7D6F019D39p-129L},  // 34/64
    {0x852010F4F0800521p-64L, 0xDE2F6375851D4F42p-130L, 0xDAA9D20860827064p-64L,
     -0x86B8FD85EA859B34p-134L},  // 35/64
    {0x88868625B4E1DBB2p-64L, 0xC4CC404CC08949C8p-130L, 0xD88E820B1526311Ep-64L,
     -0xAA78410FCF9596B2p-130L},  // 36/64
    {0x8BE472F9776D809Bp-64L, -0xD477E8EDBC29C299p-132L, 0xD665A937B4EF2B1Fp-64L,
     0xDAA375ADB3114883p-129L},  // 37/64
    {0x8F39A191B2BA6123p-64L, -0xB80B617C54B80058p-129L, 0xD42F6A1B9F0168CEp-64L,
     -0xFCE3D09C3726CFB2p-132L},  // 38/64
    {0x9285DC9BC45DD9EAp-64L, 0xF40915EF33967106p-130L, 0xD1EBE81A95EE752Ep-64L,
     0x9144D79A65ADD246p-129L},  // 39/64
    {0x95C8EF544210EC0Cp-64L, -0xDC76C85AABEC2F5Dp-129L, 0xCF9B476C897C25C6p-64L,
     -0x80315E45819EE2A1p-129L},  // 40/64
    {0x9902A58A45E27BEDp-64L, 0xD0825684D6CEBDAAp-129L, 0xCD3DAD1B5328A2E4p-64L,
     0xB3F327E9EA211034p-129L},  // 41/64
    {0x9C32CBA2B14156EFp-64L, 0xA4AD89F0AF32394Dp-133L, 0xCAD33F00658FE5E8p-64L,
     0x812EF03CE99A839Bp-130L},  // 42/64
    {0x9F592E9B66A9CF90p-64L, 0xD478F54782033309p-129L, 0xC85C23C26ED7B6F0p-64L,
     0xA77AA3623C94B411p-131L},  // 43/64
    {0xA2759C0E79C35582p-64L, 0xA4F8656ABEA80B83p-129L, 0xC5D882D2EE48030Cp-64L,
     0xF80FA51D303C6901p-129L},  // 44/64
    {0xA587E23555BB0808p-64L, 0xDA05738CC59BA526p-129L, 0xC348846BBD363134p-64L,
     -0xE003A802C45D8FCCp-129L},  // 45/64
    {0xA88FCFEBD9A8DD48p-64L, -0xE861C48830EDE337p-131L, 0xC0AC518C8B6AE711p-64L,
     -0x8B90B8228DE69D4Ap-129L},  // 46/64
    {0xAB8D34B36ACD9872p-64L, 0x8769A1F632EBF1D7p-131L, 0xBE0413F84F2A771Cp-64L,
     0xC2928D51197E9B44p-129L},  // 47/64
    {0xAE7FE0B5FC786B2Ep-64L, -0xD323C52A1D7EB6EFp-129L, 0xBB4FF632A908F73Fp-64L,
     -0xFAB9F18D1899B12Cp-130L},  // 48/64
    {0xB167A4C90D63C424p-64L, 0x99EA9276F98477A8p-129L, 0xB890237D3BB3C285p-64L,
     -0x93D6BF58DFD280BEp-129L},  // 49/64
    {0xB44452709A597529p-64L, 0xB226ECA8694B3A22p-133L, 0xB5C4C7D4F7DAE916p-64L,
     -0xA70F266169CB6CE6p-129L},  // 50/64
    {0xB715BBE205EF06F2p-64L, -0xE530AFF5AA62DDB6p-129L, 0xB2EE0FEF5C65CF9Ap-64L,
     0xF92E3320E22D00ECp-132L},  // 51/64
};
constexpr int kNodesPerRadian = 64;

// Taylor coefficients of sin b - b and cos b - 1 (c2 = -1/2 is exact). For
// |b| <= 3/128 the first omitted terms, b^11/11! and b^10/10!, are below
// 2^-78 of the sine and 2^-75 of the cosine.
constexpr Extended kS3 = -1.0L / 6, kS5 = 1.0L / 120, kS7 = -1.0L / 5040, kS9 = 1.0L / 362880;
constexpr Extended kC2 = -0.5L, kC4 = 1.0L / 24, kC6 = -1.0L / 720, kC8 = 1.0L / 40320;

// Taylor coefficients of atan q - q. For |q| <= 2^-8 the first omitted term,
// q^11/11, is below 2^-83 of the result.
constexpr Extended kA3 = -1.0L / 3, kA5 = 1.0L / 5, kA7 = -1.0L / 7, kA9 = 1.0L / 9;

// Splits a value into a high part of 32 significant bits and the rest
// (Veltkamp): the product of two high parts, or of a high and a low part, is
// then exact in extended.
constexpr Extended kSplitter = 4294967297.0L;  // 2^32 + 1

// The low byte of the significand of 2^63 + n, for an integer n below 256:
// n mod 256, read without a float to integer conversion (which on the x87
// means switching the rounding mode).
std::uint32_t LowByte(Extended shifted) {
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  return static_cast<std::uint32_t>(significand & 0xFFu);
}

Extended X87ArcTangent2(Extended y, Extended x) {
  // fpatan computes the angle of (st(0), st(1)) = (x, y) and pops.
  Extended angle;
  __asm__("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
  return angle;
}

}  // namespace

SineCosine ExtendedSinCos(Extended x) {
  const bool negative = x < 0.0L;
  const Extended a = negative ? -x : x;

  // Nearest multiple k of pi/2 (a tie may go either way: both reduced
  // arguments are within pi/4 and a little). Adding 2^63 leaves a sum whose
  // last place is worth 1, so the addition rounds to the integer.
  const Extended shifted = a * kTwoOverPi + kTwoTo63;
  const std::uint32_t quadrant = LowByte(shifted) & 3u;
  const Extended k = shifted - kTwoTo63;

  // r = a - k pi/2 as high + low. a - k * part1 is exact; the subtraction of
  // k * part2 keeps its rounding error (two-sum), and k * part3 goes into the
  // low part.
  const Extended t = a - k * kPiOver2Part1;
  const Extended p2 = k * kPiOver2Part2;
  Extended high = t - p2;
  const Extended back = high - t;
  Extended low = ((t - (high - back)) - (p2 + back)) - k * kPiOver2Part3;
  const bool reducedNegative = high < 0.0L;
  if (reducedNegative) {
    high = -high;
    low = -low;
  }

  // r = j/64 + b + low with |b| <= 1/128. Node 1 is not used: below 3/128
  // the polynomials alone are more accurate than a node whose sine is no
  // larger than the correction.
  const Extended shiftedNode = high * kNodesPerRadian + kTwoTo63;
  std::uint32_t j = LowByte(shiftedNode);
  Extended node = shiftedNode - kTwoTo63;
  // Only an argument beyond the valid range can reach past the table; it
  // gets a wrong value, never a read outside the table.
  if (j >= std::size(kNodes)) j = std::size(kNodes) - 1;
  if (j == 1) {
    j = 0;
    node = 0.0L;
  }
  // Exact: high and node / 64 are within 1/128 and both multiples of the
  // last place of high.
  const Extended b = high - node / kNodesPerRadian;

  // With beta = b + low: sin beta - b and cos beta - 1, to well below the
  // last place of the results they are added to.
  const Extended z = b * b;
  const Extended sinRest = b * z * (kS3 + z * (kS5 + z * (kS7 + z * kS9))) + low;
  const Extended cosRest = z * (kC2 + z * (kC4 + z * (kC6 + z * kC8))) - b * low;

  // sin(a + beta) = S + C b + (S (cos beta - 1) + C (sin beta - b)) and
  // cos(a + beta) = C - S b + (C (cos beta - 1) - S (sin beta - b)), the
  // large terms added last.
  const Node& n = kNodes[j];
  Extended s =
      n.sinHigh + (n.cosHigh * b + ((n.sinLow + n.sinHigh * cosRest) + n.cosHigh * sinRest));
  const Extended c =
      n.cosHigh + (-(n.sinHigh * b) + ((n.cosLow + n.cosHigh * cosRest) - n.sinHigh * sinRest));
  if (reducedNegative) s = -s;

  SineCosine result{};
  switch (quadrant) {
    case 0: result = {s, c}; break;
    case 1: result = {c, -s}; break;
    case 2: result = {-s, -c}; break;
    default: result = {-c, s}; break;
  }
  if (negative) result.sine = -result.sine;
  return result;
}

Extended ExtendedArcTangent2(Extended y, Extended x) {
  // The polynomial path takes 0 < |y| <= x / 256 with x well inside the
  // format's range, so that splitting x cannot overflow; zero, infinite and
  // not-a-number operands and every larger angle go to fpatan.
  const Extended size = y < 0.0L ? -y : y;
  if (!(size > 0.0L && size * 256.0L <= x && x < 0x1p+16000L)) return X87ArcTangent2(y, x);

  // q = |y| / x rounded, and its remainder |y| - q x exactly: both factors
  // split into 32-bit halves so that each partial product is exact, and the
  // first subtraction is exact because q x is within a rounding of |y|.
  const Extended q = size / x;
  const Extended qSplit = q * kSplitter;
  const Extended qHigh = qSplit - (qSplit - q);
  const Extended qLow = q - qHigh;
  const Extended xSplit = x * kSplitter;
  const Extended xHigh = xSplit - (xSplit - x);
  const Extended xLow = x - xHigh;
  const Extended remainder = (((size - qHigh * xHigh) - qHigh * xLow) - qLow * xHigh) - qLow * xLow;
  const Extended correction = remainder / x;

  // atan(q + correction) = q + correction + q^3 (-1/3 + q^2/5 - ...), the
  // quotient added last.
  const Extended z = q * q;
  const Extended angle = q + (correction + q * z * (kA3 + z * (kA5 + z * (kA7 + z * kA9))));
  return y < 0.0L ? -angle : angle;
}

Extended ExtendedSquareRoot(Extended x) {
  Extended root;
  __asm__("fsqrt" : "=t"(root) : "0"(x));
  return root;
}

}  // namespace pathmend
