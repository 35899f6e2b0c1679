#include "statements/rate_tables.h"

#include <array>

namespace karuneo::statements {
namespace {

// The statutory rate tables of the depreciation ordinance (the useful-life ordinance's tables of
// straight-line rates, of declining-balance rates, revised rates and guarantee rates for assets
// acquired from 1 April 2007 to 31 March 2012 (250 %) and from 1 April 2012 (200 %), and of the
// rates for assets acquired before 1 April 2007).
//
// Where the ordinance defines a rate by formula the column follows that formula, and the values
// agree with the published tables wherever those were compared:
//  - new straight line: 1 / life, rounded up to three decimals;
//  - new declining balance: 2.5 / life (250 %) or 2 / life (200 %), rounded half up to three
//    decimals.
// The revised and guarantee rates and the old declining-balance rates have no closed formula and
// are copied from the published tables. Lives 0 and 1 have no rates; life 2 has no revised or
// guarantee rate (the asset is written off within the declining-balance rate of 1.000).
// kNone marks a published value that this table does not carry yet: 250 % revised and guarantee
// rates above life 77, 200 % revised and guarantee rates above life 50, old declining-balance
// rates above life 50. The old straight-line rate is 1 / life truncated to three decimals up to
// life 20 and equals the new straight-line rate from life 21.
struct TRow {
    int taiyou;
    double teigakuNew;
    double teiritu250, kaitei250, hosyou250;
    double teiritu200, kaitei200, hosyou200;
    double teigakuOld, teirituOld;
};

constexpr double kNone = kRateUnknown;

// life, straight line, 250 %: rate revised guarantee, 200 %: rate revised guarantee, old straight
// line, old declining balance
constexpr std::array<TRow, kMaxTaiyou + 1> kRates{{
    {  0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {  1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {  2, 0.500, 1.000, 0, 0, 1.000, 0, 0, 0.500, 0.684},
    {  3, 0.334, 0.833, 1.000, 0.02789, 0.667, 1.000, 0.11089, 0.333, 0.536},
    {  4, 0.250, 0.625, 1.000, 0.05274, 0.500, 1.000, 0.12499, 0.250, 0.438},
    {  5, 0.200, 0.500, 1.000, 0.06249, 0.400, 0.500, 0.10800, 0.200, 0.369},
    {  6, 0.167, 0.417, 0.500, 0.05776, 0.333, 0.334, 0.09911, 0.166, 0.319},
    {  7, 0.143, 0.357, 0.500, 0.05496, 0.286, 0.334, 0.08680, 0.142, 0.280},
    {  8, 0.125, 0.313, 0.334, 0.05111, 0.250, 0.334, 0.07909, 0.125, 0.250},
    {  9, 0.112, 0.278, 0.334, 0.04731, 0.222, 0.250, 0.07126, 0.111, 0.226},
    { 10, 0.100, 0.250, 0.334, 0.04448, 0.200, 0.250, 0.06552, 0.100, 0.206},
    { 11, 0.091, 0.227, 0.250, 0.04123, 0.182, 0.200, 0.05992, 0.090, 0.189},
    { 12, 0.084, 0.208, 0.250, 0.03870, 0.167, 0.200, 0.05566, 0.083, 0.175},
    { 13, 0.077, 0.192, 0.200, 0.03633, 0.154, 0.167, 0.05180, 0.076, 0.162},
    { 14, 0.072, 0.179, 0.200, 0.03389, 0.143, 0.167, 0.04854, 0.071, 0.152},
    { 15, 0.067, 0.167, 0.200, 0.03217, 0.133, 0.143, 0.04565, 0.066, 0.142},
    { 16, 0.063, 0.156, 0.167, 0.03063, 0.125, 0.143, 0.04294, 0.062, 0.134},
    { 17, 0.059, 0.147, 0.167, 0.02905, 0.118, 0.125, 0.04038, 0.058, 0.127},
    { 18, 0.056, 0.139, 0.143, 0.02757, 0.111, 0.112, 0.03884, 0.055, 0.120},
    { 19, 0.053, 0.132, 0.143, 0.02616, 0.105, 0.112, 0.03693, 0.052, 0.114},
    { 20, 0.050, 0.125, 0.143, 0.02517, 0.100, 0.112, 0.03486, 0.050, 0.109},
    { 21, 0.048, 0.119, 0.125, 0.02408, 0.095, 0.100, 0.03335, 0.048, 0.104},
    { 22, 0.046, 0.114, 0.125, 0.02296, 0.091, 0.100, 0.03182, 0.046, 0.099},
    { 23, 0.044, 0.109, 0.112, 0.02226, 0.087, 0.091, 0.03052, 0.044, 0.095},
    { 24, 0.042, 0.104, 0.112, 0.02157, 0.083, 0.084, 0.02969, 0.042, 0.092},
    { 25, 0.040, 0.100, 0.112, 0.02058, 0.080, 0.084, 0.02841, 0.040, 0.088},
    { 26, 0.039, 0.096, 0.100, 0.01989, 0.077, 0.084, 0.02716, 0.039, 0.085},
    { 27, 0.038, 0.093, 0.100, 0.01902, 0.074, 0.077, 0.02624, 0.038, 0.082},
    { 28, 0.036, 0.089, 0.091, 0.01866, 0.071, 0.072, 0.02568, 0.036, 0.079},
    { 29, 0.035, 0.086, 0.091, 0.01803, 0.069, 0.072, 0.02463, 0.035, 0.076},
    { 30, 0.034, 0.083, 0.084, 0.01766, 0.067, 0.072, 0.02366, 0.034, 0.074},
    { 31, 0.033, 0.081, 0.084, 0.01688, 0.065, 0.067, 0.02286, 0.033, 0.072},
    { 32, 0.032, 0.078, 0.084, 0.01655, 0.063, 0.067, 0.02216, 0.032, 0.069},
    { 33, 0.031, 0.076, 0.077, 0.01585, 0.061, 0.063, 0.02161, 0.031, 0.067},
    { 34, 0.030, 0.074, 0.077, 0.01532, 0.059, 0.063, 0.02097, 0.030, 0.066},
    { 35, 0.029, 0.071, 0.072, 0.01532, 0.057, 0.059, 0.02051, 0.029, 0.064},
    { 36, 0.028, 0.069, 0.072, 0.01494, 0.056, 0.059, 0.01974, 0.028, 0.062},
    { 37, 0.028, 0.068, 0.072, 0.01425, 0.054, 0.056, 0.01950, 0.028, 0.060},
    { 38, 0.027, 0.066, 0.067, 0.01393, 0.053, 0.056, 0.01882, 0.027, 0.059},
    { 39, 0.026, 0.064, 0.067, 0.01370, 0.051, 0.053, 0.01860, 0.026, 0.057},
    { 40, 0.025, 0.063, 0.067, 0.01317, 0.050, 0.053, 0.01791, 0.025, 0.056},
    { 41, 0.025, 0.061, 0.063, 0.01306, 0.049, 0.050, 0.01741, 0.025, 0.055},
    { 42, 0.024, 0.060, 0.063, 0.01261, 0.048, 0.050, 0.01694, 0.024, 0.053},
    { 43, 0.024, 0.058, 0.059, 0.01248, 0.047, 0.048, 0.01664, 0.024, 0.052},
    { 44, 0.023, 0.057, 0.059, 0.01210, 0.045, 0.046, 0.01664, 0.023, 0.051},
    { 45, 0.023, 0.056, 0.059, 0.01175, 0.044, 0.046, 0.01634, 0.023, 0.050},
    { 46, 0.022, 0.054, 0.056, 0.01175, 0.043, 0.044, 0.01601, 0.022, 0.049},
    { 47, 0.022, 0.053, 0.056, 0.01153, 0.043, 0.044, 0.01532, 0.022, 0.048},
    { 48, 0.021, 0.052, 0.053, 0.01126, 0.042, 0.044, 0.01499, 0.021, 0.047},
    { 49, 0.021, 0.051, 0.053, 0.01102, 0.041, 0.042, 0.01475, 0.021, 0.046},
    { 50, 0.020, 0.050, 0.053, 0.01072, 0.040, 0.042, 0.01440, 0.020, 0.045},
    { 51, 0.020, 0.049, 0.050, 0.01053, 0.039, kNone, kNone, 0.020, kNone},
    { 52, 0.020, 0.048, 0.050, 0.01036, 0.038, kNone, kNone, 0.020, kNone},
    { 53, 0.019, 0.047, 0.048, 0.01028, 0.038, kNone, kNone, 0.019, kNone},
    { 54, 0.019, 0.046, 0.048, 0.01015, 0.037, kNone, kNone, 0.019, kNone},
    { 55, 0.019, 0.045, 0.046, 0.01007, 0.036, kNone, kNone, 0.019, kNone},
    { 56, 0.018, 0.045, 0.046, 0.00961, 0.036, kNone, kNone, 0.018, kNone},
    { 57, 0.018, 0.044, 0.046, 0.00952, 0.035, kNone, kNone, 0.018, kNone},
    { 58, 0.018, 0.043, 0.044, 0.00945, 0.034, kNone, kNone, 0.018, kNone},
    { 59, 0.017, 0.042, 0.044, 0.00934, 0.034, kNone, kNone, 0.017, kNone},
    { 60, 0.017, 0.042, 0.044, 0.00895, 0.033, kNone, kNone, 0.017, kNone},
    { 61, 0.017, 0.041, 0.042, 0.00892, 0.033, kNone, kNone, 0.017, kNone},
    { 62, 0.017, 0.040, 0.042, 0.00882, 0.032, kNone, kNone, 0.017, kNone},
    { 63, 0.016, 0.040, 0.042, 0.00847, 0.032, kNone, kNone, 0.016, kNone},
    { 64, 0.016, 0.039, 0.040, 0.00847, 0.031, kNone, kNone, 0.016, kNone},
    { 65, 0.016, 0.038, 0.039, 0.00847, 0.031, kNone, kNone, 0.016, kNone},
    { 66, 0.016, 0.038, 0.039, 0.00828, 0.030, kNone, kNone, 0.016, kNone},
    { 67, 0.015, 0.037, 0.038, 0.00828, 0.030, kNone, kNone, 0.015, kNone},
    { 68, 0.015, 0.037, 0.038, 0.00810, 0.029, kNone, kNone, 0.015, kNone},
    { 69, 0.015, 0.036, 0.038, 0.00800, 0.029, kNone, kNone, 0.015, kNone},
    { 70, 0.015, 0.036, 0.038, 0.00771, 0.029, kNone, kNone, 0.015, kNone},
    { 71, 0.015, 0.035, 0.036, 0.00771, 0.028, kNone, kNone, 0.015, kNone},
    { 72, 0.014, 0.035, 0.036, 0.00751, 0.028, kNone, kNone, 0.014, kNone},
    { 73, 0.014, 0.034, 0.035, 0.00751, 0.027, kNone, kNone, 0.014, kNone},
    { 74, 0.014, 0.034, 0.035, 0.00738, 0.027, kNone, kNone, 0.014, kNone},
    { 75, 0.014, 0.033, 0.034, 0.00738, 0.027, kNone, kNone, 0.014, kNone},
    { 76, 0.014, 0.033, 0.034, 0.00726, 0.026, kNone, kNone, 0.014, kNone},
    { 77, 0.013, 0.032, 0.033, 0.00726, 0.026, kNone, kNone, 0.013, kNone},
    { 78, 0.013, 0.032, kNone, kNone, 0.026, kNone, kNone, 0.013, kNone},
    { 79, 0.013, 0.032, kNone, kNone, 0.025, kNone, kNone, 0.013, kNone},
    { 80, 0.013, 0.031, kNone, kNone, 0.025, kNone, kNone, 0.013, kNone},
    { 81, 0.013, 0.031, kNone, kNone, 0.025, kNone, kNone, 0.013, kNone},
    { 82, 0.013, 0.030, kNone, kNone, 0.024, kNone, kNone, 0.013, kNone},
    { 83, 0.013, 0.030, kNone, kNone, 0.024, kNone, kNone, 0.013, kNone},
    { 84, 0.012, 0.030, kNone, kNone, 0.024, kNone, kNone, 0.012, kNone},
    { 85, 0.012, 0.029, kNone, kNone, 0.024, kNone, kNone, 0.012, kNone},
    { 86, 0.012, 0.029, kNone, kNone, 0.023, kNone, kNone, 0.012, kNone},
    { 87, 0.012, 0.029, kNone, kNone, 0.023, kNone, kNone, 0.012, kNone},
    { 88, 0.012, 0.028, kNone, kNone, 0.023, kNone, kNone, 0.012, kNone},
    { 89, 0.012, 0.028, kNone, kNone, 0.022, kNone, kNone, 0.012, kNone},
    { 90, 0.012, 0.028, kNone, kNone, 0.022, kNone, kNone, 0.012, kNone},
    { 91, 0.011, 0.027, kNone, kNone, 0.022, kNone, kNone, 0.011, kNone},
    { 92, 0.011, 0.027, kNone, kNone, 0.022, kNone, kNone, 0.011, kNone},
    { 93, 0.011, 0.027, kNone, kNone, 0.022, kNone, kNone, 0.011, kNone},
    { 94, 0.011, 0.027, kNone, kNone, 0.021, kNone, kNone, 0.011, kNone},
    { 95, 0.011, 0.026, kNone, kNone, 0.021, kNone, kNone, 0.011, kNone},
    { 96, 0.011, 0.026, kNone, kNone, 0.021, kNone, kNone, 0.011, kNone},
    { 97, 0.011, 0.026, kNone, kNone, 0.021, kNone, kNone, 0.011, kNone},
    { 98, 0.011, 0.026, kNone, kNone, 0.020, kNone, kNone, 0.011, kNone},
    { 99, 0.011, 0.025, kNone, kNone, 0.020, kNone, kNone, 0.011, kNone},
    {100, 0.010, 0.025, kNone, kNone, 0.020, kNone, kNone, 0.010, kNone},
}};

}  // namespace

TSyokyakuRituRec SyokyakuRitu(TTeirituTable table, int taiyou) {
    TSyokyakuRituRec rec;
    if (taiyou < 0 || taiyou > kMaxTaiyou) return rec;
    const TRow& row = kRates[static_cast<std::size_t>(taiyou)];
    rec.Taiyou = row.taiyou;
    rec.TeigakuNew = row.teigakuNew;
    rec.TeigakuOld = row.teigakuOld;
    rec.TeirituOld = row.teirituOld;
    if (table == TTeirituTable::k250) {
        rec.TeirituNew = row.teiritu250;
        rec.Kaitei = row.kaitei250;
        rec.Hosyou = row.hosyou250;
    } else {
        rec.TeirituNew = row.teiritu200;
        rec.Kaitei = row.kaitei200;
        rec.Hosyou = row.hosyou200;
    }
    return rec;
}

}  // namespace karuneo::statements
