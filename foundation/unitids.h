#pragma once
// String-table ids of the unit system. A unit, precision or orientation is identified by the
// id of its long name; its accepted names are consecutive strings from a names base.
#include "platform/base/wintypes.h"

// Length units.
inline constexpr int IDU_MILLIMETRES = 30032;
inline constexpr int IDU_CENTIMETRES = 30033;
inline constexpr int IDU_METRES = 30034;
inline constexpr int IDU_KILOMETRES = 30035;
inline constexpr int IDU_INCHES = 30036;
inline constexpr int IDU_FEET = 30037;
inline constexpr int IDU_FEET_INCHES = 30038;
inline constexpr int IDU_YARDS = 30039;
inline constexpr int IDU_YARDS_FEET_INCHES = 30040;
inline constexpr int IDU_MILES = 30041;
inline constexpr int IDU_POINT_SIZES = 30042;

// Angle units.
inline constexpr int IDU_DEGREES = 30048;
inline constexpr int IDU_MINUTES = 30049;
inline constexpr int IDU_SECONDS = 30050;
inline constexpr int IDU_DEG_MIN = 30051;
inline constexpr int IDU_DEG_MIN_SEC = 30052;
inline constexpr int IDU_RADIANS = 30053;
inline constexpr int IDU_BEARING = 30054;

// Angle orientations.
inline constexpr int IDU_ORIENT_ANTICLOCKWISE = 30064;
inline constexpr int IDU_ORIENT_COMPASS = 30065;

// Area units.
inline constexpr int IDU_SQ_MILLIMETRES = 30080;
inline constexpr int IDU_SQ_CENTIMETRES = 30081;
inline constexpr int IDU_SQ_METRES = 30082;
inline constexpr int IDU_SQ_KILOMETRES = 30083;
inline constexpr int IDU_HECTARES = 30084;
inline constexpr int IDU_SQ_INCHES = 30085;
inline constexpr int IDU_SQ_FEET = 30086;
inline constexpr int IDU_SQ_YARDS = 30087;
inline constexpr int IDU_SQ_MILES = 30088;
inline constexpr int IDU_ACRES = 30089;

// Feed units.
inline constexpr int IDU_MM_PER_SECOND = 31568;
inline constexpr int IDU_MM_PER_MINUTE = 31569;
inline constexpr int IDU_INCHES_PER_SECOND = 31570;
inline constexpr int IDU_INCHES_PER_MINUTE = 31571;

// Precisions: decimals 0 to 7, then the fractions 1/2 to 1/128.
inline constexpr int IDP_DECIMALS_0 = 30000;
inline constexpr int IDP_DECIMALS_1 = 30001;
inline constexpr int IDP_DECIMALS_2 = 30002;
inline constexpr int IDP_DECIMALS_3 = 30003;
inline constexpr int IDP_DECIMALS_4 = 30004;
inline constexpr int IDP_DECIMALS_5 = 30005;
inline constexpr int IDP_DECIMALS_6 = 30006;
inline constexpr int IDP_DECIMALS_7 = 30007;
inline constexpr int IDP_HALVES = 30016;
inline constexpr int IDP_QUARTERS = 30017;
inline constexpr int IDP_EIGHTHS = 30018;
inline constexpr int IDP_SIXTEENTHS = 30019;
inline constexpr int IDP_THIRTYSECONDS = 30020;
inline constexpr int IDP_SIXTYFOURTHS = 30021;
inline constexpr int IDP_128THS = 30022;
// Whole numbers: the precision of the whole parts of the compound units.
inline constexpr int IDP_WHOLE = IDP_DECIMALS_0;

// Names bases: the accepted names of a unit are the strings from its base up to "-".
inline constexpr int IDN_MILLIMETRES = 30096;
inline constexpr int IDN_CENTIMETRES = 30112;
inline constexpr int IDN_METRES = 30128;
inline constexpr int IDN_KILOMETRES = 30144;
inline constexpr int IDN_INCHES = 30160;
inline constexpr int IDN_FEET = 30176;
inline constexpr int IDN_YARDS = 30192;
inline constexpr int IDN_MILES = 30208;
inline constexpr int IDN_POINT_SIZES = 30256;
inline constexpr int IDN_DEGREES = 30512;
inline constexpr int IDN_MINUTES = 30528;
inline constexpr int IDN_SECONDS = 30544;
inline constexpr int IDN_RADIANS = 30560;
inline constexpr int IDN_SQ_MILLIMETRES = 31024;
inline constexpr int IDN_SQ_CENTIMETRES = 31040;
inline constexpr int IDN_SQ_METRES = 31056;
inline constexpr int IDN_SQ_KILOMETRES = 31072;
inline constexpr int IDN_HECTARES = 31088;
inline constexpr int IDN_SQ_INCHES = 31104;
inline constexpr int IDN_SQ_FEET = 31120;
inline constexpr int IDN_SQ_YARDS = 31136;
inline constexpr int IDN_SQ_MILES = 31152;
inline constexpr int IDN_ACRES = 31168;
inline constexpr int IDN_MM_PER_SECOND = 31200;
inline constexpr int IDN_MM_PER_MINUTE = 31216;
inline constexpr int IDN_INCHES_PER_SECOND = 31232;
inline constexpr int IDN_INCHES_PER_MINUTE = 31248;

// Part symbols of the compound units.
inline constexpr int IDS_SYM_FTIN_FEET = 30224;
inline constexpr int IDS_SYM_FTIN_INCHES = 30225;
inline constexpr int IDS_SYM_YDFTIN_YARDS = 30240;
inline constexpr int IDS_SYM_YDFTIN_FEET = 30241;
inline constexpr int IDS_SYM_YDFTIN_INCHES = 30242;
inline constexpr int IDS_SYM_DEGMIN_DEGREES = 30576;
inline constexpr int IDS_SYM_DEGMIN_MINUTES = 30577;
inline constexpr int IDS_SYM_DMS_DEGREES = 30592;
inline constexpr int IDS_SYM_DMS_MINUTES = 30593;
inline constexpr int IDS_SYM_DMS_SECONDS = 30594;
inline constexpr int IDS_SYM_BEARING_DEGREES = 30608;
inline constexpr int IDS_SYM_BEARING_MINUTES = 30609;
inline constexpr int IDS_SYM_BEARING_SECONDS = 30610;

// The text that ends a unit's list of names in the string table.
inline constexpr const char* kUnitNamesEnd = "-";
