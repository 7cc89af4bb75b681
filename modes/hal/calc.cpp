#include "modes/hal/calc.h"

#include <algorithm>
#include <cmath>

#include "eos/common/pow_n.h"
#include "modes/hal/spline.h"

namespace modes::hal {

using eos::pow_n;

namespace {

// Density of the liquid on its liquid-vapour curve at molality 0.5 i (i = 1 to 14):
// rho(Th) = A + B Th + C Th^2, Th in C, g/cm3.
struct LiquidDensityRow {
    float A;
    float B;
    float C;
};
inline constexpr LiquidDensityRow kLIQRHO[] = {
    {1.0059f, 3.18E-5f, -3.099E-6f},  {1.0312f, -7.43E-5f, -2.661E-6f},
    {1.049f, -1.028E-4f, -2.413E-6f}, {1.077f, -2.769E-4f, -1.888E-6f},
    {1.099f, -3.602E-4f, -1.601E-6f}, {1.117f, -4.136E-4f, -1.378E-6f},
    {1.137f, -4.746E-4f, -1.174E-6f}, {1.155f, -5.106E-4f, -1.033E-6f},
    {1.168f, -5.084E-4f, -9.8E-7f},   {1.184f, -5.334E-4f, -8.87E-7f},
    {1.198f, -5.292E-4f, -8.58E-7f},  {1.213f, -5.428E-4f, -8.05E-7f},
    {1.225f, -5.242E-4f, -8.25E-7f},  {1.238f, -5.094E-4f, -8.43E-7f},
};
static_assert(std::size(kLIQRHO) == 14, "14 molalities");

// Pure water's density and the apparent molar volume of NaCl, phi(m) = V0 + Av sqrt(m) + Bv m
// (cm3/mol), at t = 0, 25, 50 and 75 C.
struct LowTemperatureRow {
    float t;
    float rhow;
    float V0;
    float Av;
    float Bv;
};
inline constexpr LowTemperatureRow kLOWRHO[] = {
    {0.0f, 0.999839f, 12.43f, 3.07f, -0.02f},
    {25.0f, 0.997047f, 16.62f, 1.773f, 0.098f},
    {50.0f, 0.988038f, 18.0f, 1.66f, 0.002f},
    {75.0f, 0.974844f, 18.18f, 1.19f, 0.12f},
};
static_assert(std::size(kLOWRHO) == 4, "4 temperatures");

// Density of NaCl solutions, Potter & Brown (1977): at pressure level j and molality 0.5 k,
// rho(t) = P0 x 0.001 - P1 x 1E-7 t - P2 x 1E-9 t^2 (g/cm3, t in C). One row per level.
struct LevelRow {
    std::int16_t by_m[12];  // molality 0.5, 1.0, ..., 6.0
};
inline constexpr LevelRow kPBRHO0[] = {
    {{1021, 1043, 1063, 1081, 1098, 1116, 1135, 1150, 1166, 1183, 1194, 1210}},  // 100 bar
    {{1026, 1047, 1068, 1085, 1102, 1119, 1135, 1152, 1168, 1183, 1197, 1212}},  // 200 bar
    {{1031, 1051, 1071, 1088, 1107, 1123, 1138, 1154, 1170, 1185, 1199, 1215}},  // 300 bar
    {{1034, 1055, 1075, 1093, 1109, 1125, 1140, 1156, 1172, 1187, 1201, 1217}},  // 400 bar
    {{1038, 1057, 1078, 1093, 1113, 1126, 1142, 1159, 1175, 1189, 1204, 1219}},  // 500 bar
    {{1042, 1062, 1082, 1097, 1116, 1129, 1147, 1162, 1177, 1192, 1206, 1221}},  // 600 bar
    {{1044, 1068, 1086, 1101, 1118, 1133, 1151, 1164, 1180, 1195, 1209, 1224}},  // 700 bar
    {{1050, 1072, 1089, 1106, 1123, 1135, 1153, 1168, 1183, 1197, 1212, 1226}},  // 800 bar
    {{1053, 1075, 1093, 1110, 1127, 1137, 1155, 1171, 1186, 1201, 1215, 1229}},  // 900 bar
    {{1057, 1079, 1097, 1114, 1130, 1145, 1162, 1175, 1189, 1203, 1217, 1231}},  // 1000 bar
    {{1067, 1088, 1106, 1123, 1139, 1154, 1170, 1182, 1197, 1211, 1224, 1239}},  // 1250 bar
    {{1076, 1096, 1114, 1131, 1146, 1161, 1177, 1189, 1204, 1218, 1231, 1245}},  // 1500 bar
    {{1083, 1104, 1122, 1138, 1154, 1169, 1184, 1197, 1210, 1224, 1238, 1252}},  // 1750 bar
    {{1091, 1111, 1130, 1146, 1161, 1175, 1190, 1202, 1217, 1231, 1244, 1258}},  // 2000 bar
};
inline constexpr LevelRow kPBRHO1[] = {
    {{239, 1200, 1613, 1994, 1666, 2548, 3439, 3741, 4103, 5588, 4266, 4642}},   // 100 bar
    {{868, 1399, 1869, 1602, 1939, 2239, 2608, 3354, 3881, 3967, 4066, 4467}},   // 200 bar
    {{1077, 1417, 1878, 2222, 2631, 2894, 2855, 3161, 3688, 3772, 3870, 4294}},  // 300 bar
    {{305, 843, 1121, 1418, 1622, 1798, 1914, 2233, 2644, 2793, 2932, 3543}},    // 400 bar
    {{376, 294, 1112, 422, 1535, 673, 926, 1989, 2367, 2533, 2679, 3269}},       // 500 bar
    {{365, 476, 1060, 655, 1479, 841, 1226, 1777, 2160, 2325, 2471, 3079}},      // 600 bar
    {{110, 1093, 1098, 819, 1008, 1028, 1449, 1269, 2077, 2227, 2377, 2909}},    // 700 bar
    {{460, 1605, 1164, 1151, 1441, 401, 965, 1686, 1922, 1981, 2250, 2510}},     // 800 bar
    {{508, 1137, 1305, 1425, 1561, 1, 878, 1701, 1941, 2119, 2226, 2537}},       // 900 bar
    {{553, 1314, 1413, 1565, 1653, 1603, 1660, 1724, 1923, 2077, 2164, 2464}},   // 1000 bar
    {{924, 1280, 1752, 1800, 1939, 1827, 1972, 1820, 1991, 2056, 2204, 2503}},   // 1250 bar
    {{1081, 1401, 1682, 1770, 1860, 1812, 1970, 1714, 1837, 2021, 2220, 2407}},  // 1500 bar
    {{834, 1248, 1856, 1829, 2088, 1932, 2104, 1918, 1868, 2094, 2290, 2416}},   // 1750 bar
    {{914, 1267, 1869, 1918, 1997, 1820, 1947, 1249, 1759, 1955, 2174, 2319}},   // 2000 bar
};
inline constexpr LevelRow kPBRHO2[] = {
    {{2974, 2520, 2314, 2276, 2411, 1955, 1593, 1318, 1165, 717, 1028, 885}},    // 100 bar
    {{2592, 2336, 2102, 2368, 2173, 1994, 1820, 1343, 1137, 1091, 1038, 892}},   // 200 bar
    {{2427, 2213, 2001, 1803, 1635, 1496, 1464, 1338, 1138, 1090, 1043, 891}},   // 300 bar
    {{2569, 2326, 2430, 1967, 1847, 1752, 1608, 1525, 1369, 1303, 1242, 1047}},  // 400 bar
    {{2446, 2392, 2052, 2174, 1788, 1982, 1872, 1529, 1387, 1317, 1256, 1069}},  // 500 bar
    {{2355, 2238, 1981, 2014, 1726, 1846, 1706, 1520, 1381, 1311, 1253, 1065}},  // 600 bar
    {{2421, 1991, 1882, 1790, 1720, 1718, 1568, 1587, 1342, 1281, 1224, 1059}},  // 700 bar
    {{2147, 1678, 1788, 1715, 1586, 1819, 1636, 1434, 1320, 1289, 1198, 1112}},  // 800 bar
    {{2044, 1803, 1676, 1572, 1491, 1867, 1604, 1354, 1265, 1200, 1156, 1059}},  // 900 bar
    {{1954, 1681, 1578, 1471, 1403, 1372, 1328, 1288, 1213, 1154, 1112, 1024}},  // 1000 bar
    {{1675, 1522, 1334, 1261, 1183, 1195, 1141, 1127, 1064, 1031, 981, 895}},    // 1250 bar
    {{1502, 1370, 1221, 1140, 1086, 1064, 1001, 1047, 998, 936, 875, 819}},      // 1500 bar
    {{1437, 1280, 1067, 1022, 932, 938, 871, 892, 889, 818, 760, 723}},          // 1750 bar
    {{1304, 1174, 979, 921, 873, 882, 825, 992, 828, 767, 705, 665}},            // 2000 bar
};
static_assert(std::size(kPBRHO0) == 14 && std::size(kPBRHO1) == 14 && std::size(kPBRHO2) == 14,
              "14 pressure levels");

// 10^u, formed as exp(u ln 10) as the vapour-pressure fit was made.
float pow10(float u) { return std::exp(u * std::log(10.0f)); }

}  // namespace

bool code_is(std::string_view code, std::string_view word) {
    std::size_t n = std::max(code.size(), word.size());
    for (std::size_t i = 0; i < n; ++i) {
        char a = i < code.size() ? code[i] : ' ';
        char b = i < word.size() ? word[i] : ' ';
        if (a != b) return false;
    }
    return true;
}

float salinity_W(std::string_view solid_code, float Tm) {
    const float T = Tm;
    if (code_is(solid_code, "ICE"))
        return (-1.76958f * T - 0.042384f * pow_n(T, 2)) - 0.00052778f * pow_n(T, 3);
    if (code_is(solid_code, "NACL")) return (26.218f + 0.0072f * T) + 0.000106f * pow_n(T, 2);
    return (0.05286f * (10.0f - T)) * (T + 29.361f);
}

bool salinity_usable(float W) { return W >= 0.0f && W < 100.0f; }

Fit3 least_squares3(Basis basis, std::span<const float> u, std::span<const float> r) {
    float S1 = 0.0f, S2 = 0.0f, S3 = 0.0f, S4 = 0.0f, R0 = 0.0f, R1 = 0.0f, R2 = 0.0f;
    for (std::size_t k = 0; k < u.size(); ++k) {
        float f, g, fg, gg;
        if (basis == Basis::Molality) {
            f = std::sqrt(u[k]);
            g = u[k];
            fg = std::pow(u[k], 1.5f);  // a real power: m*sqrt(m) rounds differently
            gg = u[k] * u[k];
        } else {
            f = u[k];
            g = pow_n(u[k], 2);
            fg = pow_n(u[k], 3);
            gg = pow_n(u[k], 4);
        }
        S1 += f;
        S2 += g;
        S3 += fg;
        S4 += gg;
        R0 += r[k];
        R1 += f * r[k];
        R2 += g * r[k];
    }
    const float N = float(u.size());
    // Determinant of the matrix with columns p, q, s, expanded along its first column.
    auto det = [](const float(&p)[3], const float(&q)[3], const float(&s)[3]) {
        return (p[0] * (q[1] * s[2] - s[1] * q[2]) - p[1] * (q[0] * s[2] - s[0] * q[2])) +
               p[2] * (q[0] * s[1] - s[0] * q[1]);
    };
    const float c1[3] = {N, S1, S2};
    const float c2[3] = {S1, S2, S3};
    const float c3[3] = {S2, S3, S4};
    const float rs[3] = {R0, R1, R2};
    const float Det = det(c1, c2, c3);
    return Fit3{det(rs, c2, c3) / Det, det(c1, rs, c3) / Det, det(c1, c2, rs) / Det};
}

float evaluate(Basis basis, const Fit3& fit, float u) {
    if (basis == Basis::Molality) return (fit.a + fit.b * std::sqrt(u)) + fit.c * u;
    return (fit.a + fit.b * u) + fit.c * pow_n(u, 2);
}

std::optional<float> homogenization_pressure(float TH, float THK, float m) {
    if (TH > 100.0f) {
        const float h1 =
            ((1.0f + 5.93582E-6f * m) - 5.19386E-5f * pow_n(m, 2)) + 1.23156E-5f * pow_n(m, 3);
        const float h2 = m * ((((1.1542E-6f + 1.41254E-7f * m) - 1.92476E-8f * pow_n(m, 2)) -
                               1.70717E-9f * pow_n(m, 3)) +
                              1.0539E-10f * pow_n(m, 4));
        const float T0 = std::exp(std::log(THK) / (h1 + h2 * THK));
        const float x = T0 + 0.01f;
        // Beyond the critical temperature of the fit the power has no real value.
        const float below_critical = 647.27f - T0;
        if (!(below_critical >= 0.0f)) return std::nullopt;
        const float y = std::pow(below_critical, 1.25f);
        const float z = pow_n(x, 2) - 293700.0f;
        const float L = ((12.50849f - 4616.913f / x) +
                         (3.193455E-4f * (z / x)) * (pow10(1.1965E-11f * pow_n(z, 2)) - 1.0f)) -
                        1.013137E-2f * pow10(-5.7148E-3f * y);
        return std::exp(L);
    }
    const float x = THK + 0.01f;
    if (!(x > 0.0f)) return std::nullopt;  // no logarithm at or below absolute zero
    const float L = ((65.832085f - 8.2f * std::log(x)) + 0.00571133f * x) - 7235.436f / x;
    return std::exp(L);
}

float liquid_density(float TH, float m) {
    if (TH > 100.0f) {
        float mi[14], rhoi[14];
        for (int i = 1; i <= 14; ++i) {
            const LiquidDensityRow& row = kLIQRHO[i - 1];
            mi[i - 1] = 0.5f * float(i);
            rhoi[i - 1] = (row.A + row.B * TH) + row.C * pow_n(TH, 2);
        }
        return evaluate(Basis::Molality, least_squares3(Basis::Molality, mi, rhoi), m);
    }
    float tj[4], rhoj[4];
    for (int j = 0; j < 4; ++j) {
        const LowTemperatureRow& row = kLOWRHO[j];
        const float phi = (row.V0 + row.Av * std::sqrt(m)) + row.Bv * m;
        tj[j] = row.t;
        rhoj[j] = (row.rhow * (1000.0f + 58.4428f * m)) / (1000.0f + (row.rhow * m) * phi);
    }
    return evaluate(Basis::Temperature, least_squares3(Basis::Temperature, tj, rhoj), TH);
}

Properties compute_properties(const Observations& obs) {
    Properties p;
    p.THK = obs.TH + 273.15f;
    p.W = salinity_W(obs.solid, obs.Tm);
    p.X = (kMolarMassH2O * p.W) / (kMolarMassH2O * p.W + kMolarMassNaCl * (100.0f - p.W));
    p.m = (kMolesH2OPerKg * p.X) / (1.0f - p.X);
    p.M = (1.0f - p.X) * kMolarMassH2O + p.X * kMolarMassNaCl;
    p.Ph = homogenization_pressure(obs.TH, p.THK, p.m);
    p.rho = liquid_density(obs.TH, p.m);
    p.V = p.M / p.rho;
    return p;
}

std::array<float, 14> level_densities(float t, float m) {
    std::array<float, 14> DEN{};
    float mk[12], rhok[12];
    for (int j = 0; j < 14; ++j) {
        for (int k = 0; k < 12; ++k) {
            // Each coefficient in single precision first, then the polynomial.
            const float c0 = float(kPBRHO0[j].by_m[k]) * 0.001f;
            const float c1 = -(float(kPBRHO1[j].by_m[k]) * 1E-7f);
            const float c2 = -(float(kPBRHO2[j].by_m[k]) * 1E-9f);
            mk[k] = 0.5f * float(k + 1);
            rhok[k] = (c0 + c1 * t) + c2 * pow_n(t, 2);
        }
        DEN[std::size_t(j)] =
            evaluate(Basis::Molality, least_squares3(Basis::Molality, mk, rhok), m);
    }
    return DEN;
}

float mrk_pressure(float T, float W, float V) {
    const float t = T - 273.15f;
    const float e = std::exp(-0.00982646f * t);
    const float a_mrk = ((111.3057f + 50.70033f * e) - (8.05658f * e) * W) * 1000000.0f;
    const float b_mrk = 14.6f - 0.04420283f * W;
    return (83.143f * T) / (V - b_mrk) - a_mrk / (((V + b_mrk) * std::sqrt(T)) * V);
}

std::vector<IsochoreRow> isochore_table(const Observations& obs, const Properties& p) {
    // Straight-line sums of pressure against temperature, seeded with the homogenization
    // point when its pressure has a value.
    float Stt = 0.0f, St = 0.0f, Sn = 0.0f, StP = 0.0f, SP = 0.0f;
    // The line needs two different temperatures; count them as points go in.
    int temperatures = 0;
    float first_t = 0.0f;
    auto add = [&](float t, float P) {
        Stt += pow_n(t, 2);
        St += t;
        Sn += 1.0f;
        StP += t * P;
        SP += P;
        if (temperatures == 0) {
            temperatures = 1;
            first_t = t;
        } else if (temperatures == 1 && t != first_t) {
            temperatures = 2;
        }
    };
    if (p.Ph) add(obs.TH, *p.Ph);

    std::vector<IsochoreRow> rows;
    float B[13], C[14], D[13];
    float T = 173.15f;
    for (int i = 1; i <= 14; ++i) {
        T = T + 100.0f;
        if (p.THK > T) continue;
        IsochoreRow row;
        row.t = T - 273.15f;
        const float t = row.t;
        row.Pmrk = mrk_pressure(T, p.W, p.V);
        const std::array<float, 14> DEN = level_densities(t, p.m);
        if (DEN[13] >= p.rho) {
            row.source = PpbSource::Spline;
            int j = 1;
            while (DEN[std::size_t(j - 1)] < p.rho) ++j;
            const int q = j - 1;
            // q = 0: the isochore lies below the lowest level, where the table has no
            // interval; a failed spline has no interval either.
            if (q >= 1 && SPLINE(14, DEN, kPLEVEL, B, C, D)) {
                const float d = p.rho - DEN[std::size_t(q - 1)];
                const float Ppb = spline_value(kPLEVEL[q - 1], B[q - 1], C[q - 1], D[q - 1], d);
                row.Ppb = Ppb;
                // Rows at 0 and 100 C stay out of the straight line.
                if (i >= 3) {
                    add(t, Ppb);
                    row.in_fit = true;
                }
            }
        } else {
            row.source = PpbSource::Line;
            const float den = Stt * Sn - pow_n(St, 2);
            if (temperatures >= 2 && den > 0.0f) {
                const float slope = (Sn * StP - St * SP) / den;
                const float intercept = (Stt * SP - St * StP) / den;
                row.Ppb = slope * t + intercept;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace modes::hal
