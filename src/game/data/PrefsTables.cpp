// The two constant name tables of Prefs. Odd spellings ("bhutan 1", "uzbekistn") and repeated
// names are deliberate: location matching and the uniform random pick rely on them as they are.
#include "game/data/Prefs.h"

namespace AddOns {

// The length is repeated in Prefs.h, so adding or removing a name means changing 263 in both
// places: one name too many does not compile, and one too few leaves an empty string_view at the
// end. Positions run from 0 (abkhazia) to 262 (zimbabwe), and an insertion shifts each later one,
// which matters to any index kept between runs. The order is only roughly alphabetical: north
// korea follows northern marianas islands, so a binary search by plain string comparison could
// miss entries. An exact match needs the whole stored text, such as hong-kong with its hyphen or
// republic of poland in full.
const std::array<std::string_view, 263> Prefs::countryNames = {
    "abkhazia", "afghanistan", "aland islands", "albania", "algeria", "american samoa", "andorra",
    "angola", "anguilla", "antigua and barbuda", "argentina", "armenia", "aruba", "australia",
    "austria", "azerbaijan", "azores islands", "bahamas", "bahrain", "balearic islands",
    "bangladesh", "barbados", "basque country", "belarus", "belgium", "belize", "benin", "bermuda",
    "bhutan", "bhutan 1", "bolivia", "bonaire", "bosnia and herzegovina", "botswana", "brazil",
    "british columbia", "british indian ocean territory", "british virgin islands", "brunei",
    "bulgaria", "burkina faso", "burundi", "cambodia", "cameroon", "canada", "canary islands",
    "cape verde", "cayman islands", "central african republic", "ceuta", "chad", "chile", "china",
    "christmas island", "cocos island", "colombia", "comoros", "cook islands", "corsica",
    "costa rica", "croatia", "cuba", "curacao", "cyprus", "czech republic",
    "democratic republic of congo", "denmark", "djibouti", "dominica", "dominican republic",
    "east timor", "ecuador", "egypt", "england", "equatorial guinea", "eritrea", "estonia",
    "ethiopia", "european union", "falkland islands", "faroe islands", "fiji", "finland", "france",
    "french polynesia", "gabon", "galapagos islands", "gambia", "georgia", "germany", "ghana",
    "gibraltar", "greece", "greenland", "grenada", "guam", "guatemala", "guernsey", "guinea",
    "guinea bissau", "guyana", "haiti", "hawaii", "honduras", "hong-kong", "hungary", "iceland",
    "india", "indonesia", "iran", "iraq", "ireland", "isle of man", "israel", "italy",
    "ivory coast", "jamaica", "japan", "jersey", "jordan", "kazakhstan", "kenya", "kiribati",
    "kosovo", "kuwait", "kyrgyzstan", "laos", "latvia", "lebanon", "lesotho", "liberia", "libya",
    "liechtenstein", "lithuania", "luxembourg", "macao", "madagascar", "madeira", "malawi",
    "malaysia", "maldives", "mali", "malta", "marshall island", "martinique", "mauritania",
    "mauritius", "melilla", "mexico", "micronesia", "moldova", "monaco", "mongolia", "montenegro",
    "montserrat", "morocco", "mozambique", "myanmar", "namibia", "nato", "nauru", "nepal",
    "netherlands", "new zealand", "nicaragua", "niger", "nigeria", "niue", "norfolk island",
    "northen cyprus", "northern marianas islands", "north korea", "norway", "oman",
    "orkney islands", "ossetia", "pakistan", "palau", "palestine", "panama", "papua new guinea",
    "paraguay", "peru", "philippines", "pitcairn islands", "portugal", "puerto rico", "qatar",
    "rapa nui", "republic of macedonia", "republic of poland", "republic of the congo", "romania",
    "russia", "rwanda", "saba island", "saint kitts and nevis", "salvador", "samoa", "san marino",
    "sao tome and principe", "sardinia", "saudi arabia", "scotland", "senegal", "serbia",
    "seychelles", "sierra leone", "singapore", "sint eustatius", "sint maarten", "slovakia",
    "slovenia", "solomon islands", "somalia", "somaliland", "south africa", "south korea",
    "south sudan", "spain", "sri lanka", "st barts", "st lucia", "st vincent and the grenadines",
    "sudan", "suriname", "swaziland", "sweden", "switzerland", "syria", "taiwan", "tajikistan",
    "tanzania", "thailand", "tibet", "togo", "tokelau", "tonga", "transnistria",
    "trinidad and tobago", "tunisia", "turkey", "turkmenistan", "turks and caicos", "tuvalu",
    "uganda", "ukraine", "united arab emirates", "united kingdom", "united nations",
    "united states", "uruguay", "uzbekistn", "vanuatu", "vatican city", "venezuela", "vietnam",
    "virgin islands", "wales", "western sahara", "yemen", "zambia", "zimbabwe"};

// Repeats act as weights under a uniform pick by position. zephyrus stands at 73, 87 and 104, so
// it has 3 chances in 109, while zephyr, found only at 0, has one; zephyra, zephyrine, maelis,
// leocadia and fiora stand twice. The 109 entries thus hold 102 different names, and dropping the
// repeats would change both the odds and the length declared in Prefs.h. Picks at different
// positions can still give the same name, so distinct indices do not guarantee distinct names. The
// longest entry, zephyrine, has 9 letters, exactly Prefs::PlayerNameMaxLength.
const std::array<std::string_view, 109> Prefs::RandomPlayerNames = {
    "zephyr", "valkyrie", "xenon", "ardan", "nyx", "orion", "raine", "kael", "ember", "lark",
    "jett", "magnus", "vesper", "aria", "phoenix", "rune", "lyra", "blaze", "nova", "draven",
    "seraph", "kieran", "astrid", "zara", "nero", "evie", "thorne", "zenith", "alaric", "luna",
    "isolde", "jinx", "xander", "skye", "kai", "avalon", "elara", "atlas", "aurora", "riven",
    "zane", "freya", "renegade", "elysia", "titan", "morrigan", "kestrel", "lux", "soren", "amara",
    "aeliana", "finnian", "astraea", "zephyra", "cyrus", "elowen", "xanthe", "leonidas", "cassia",
    "acel", "eirik", "arwyn", "zephyrine", "maelis", "vaelora", "leif", "freyr", "astoria",
    "cerys", "fawkes", "aurelia", "calix", "orin", "zephyrus", "seren", "marwyn", "lysandra",
    "ezra", "kynan", "eirlys", "althea", "calista", "zephyrine", "sylas", "helia", "calyx", "enyo",
    "zephyrus", "maelis", "artemis", "leocadia", "fiora", "oriana", "brynmor", "elira", "xalvador",
    "zephyra", "halcyon", "cassian", "aelar", "esmera", "cyrene", "enid", "fiorin", "zephyrus",
    "eliora", "leocadia", "fiora", "jareth"};

}  // namespace AddOns
