#pragma once
// A tiny drawing for the host's tests: entities of several kinds at known places, with handles A1 up.
//   A1 LINE (0,0)-(10,0)                    A2 LINE (20,0)-(20,10)
//   A3 LWPOLYLINE closed square (30,0)-(40,10)
//   A4 TEXT "AB" left-aligned at (0,20), height 2 (box 0..2.4 x 20..22)
//   A5 CIRCLE centre (50,5) radius 3         A6 MTEXT "M" top-left at (60,10), height 2
//   A7 LWPOLYLINE (0,-20)-(10,-20) bulging into a half circle below its chord
#include "tests/standin/dxf_text.h"

namespace qv::standin::testing {

inline std::string tinyDrawingText() {
    return drawingText("AC1015", "ANSI_1252",
                       {{0, "LINE"},       {5, "A1"},   {8, "0"},          {10, "0"},   {20, "0"},     {11, "10"},
                        {21, "0"},         {0, "LINE"}, {5, "A2"},         {8, "0"},    {10, "20"},    {20, "0"},
                        {11, "20"},        {21, "10"},  {0, "LWPOLYLINE"}, {5, "A3"},   {8, "0"},      {90, "4"},
                        {70, "1"},         {10, "30"},  {20, "0"},         {10, "40"},  {20, "0"},     {10, "40"},
                        {20, "10"},        {10, "30"},  {20, "10"},        {0, "TEXT"}, {5, "A4"},     {8, "0"},
                        {10, "0"},         {20, "20"},  {40, "2"},         {1, "AB"},   {0, "CIRCLE"}, {5, "A5"},
                        {8, "0"},          {10, "50"},  {20, "5"},         {40, "3"},   {0, "MTEXT"},  {5, "A6"},
                        {8, "0"},          {10, "60"},  {20, "10"},        {40, "2"},   {71, "1"},     {1, "M"},
                        {0, "LWPOLYLINE"}, {5, "A7"},   {8, "0"},          {90, "2"},   {70, "0"},     {10, "0"},
                        {20, "-20"},       {42, "1"},   {10, "10"},        {20, "-20"}},
                       "B0");
}

} // namespace qv::standin::testing
