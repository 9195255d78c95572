#pragma once

/// Modal results the program's forms return, as the class library numbers them.
inline constexpr int kModalResultOk = 1;
inline constexpr int kModalResultCancel = 2;
inline constexpr int kModalResultYes = 6;
inline constexpr int kModalResultNo = 7;
