// Number texts of the screens: the shortest decimal that reads back as the value ("40",
// "40.5"), and a fixed number of decimals ("55.00").
#pragma once

#include <string>

namespace UiText {

std::string Number(float value);
std::string Fixed(float value, int decimals);
// The number text followed by "%".
std::string Percent(std::string number);

}  // namespace UiText
