#include "fonts.h"

#include <QFont>

#include <fontconfig/fontconfig.h>

#include <future>

namespace {

// This program's own view of the fonts: the system's configuration, less
// the Type 1 faces. fonts-urw-base35 installs URW Gothic both as Type 1 and
// as OpenType, and Qt 6.8 takes the Type 1 copy of the bold face, which
// draws light.
const char withoutTypeOne[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="fontformat"><string>Type 1</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>)";

// Makes that view fontconfig's current configuration; Qt uses the current one.
void configureFonts()
{
    FcConfig *config = FcInitLoadConfig();
    if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(withoutTypeOne), FcTrue)
        && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    // Being current holds a reference of its own, which Qt drops at exit.
    if (config)
        FcConfigDestroy(config);
}

// Ready once configureFonts() has run on the warm-up worker.
std::shared_future<void> s_fontsConfigured;

} // namespace

void Fonts::warmUp()
{
    static std::promise<void> configured;
    s_fontsConfigured = configured.get_future().share();
    // Joined at exit by the future's destructor.
    static std::future<void> warming = std::async(std::launch::async, [] {
        configureFonts();
        configured.set_value();
        for (const char *face : { "Century Gothic:bold", "URW Gothic:bold", "sans-serif:bold" }) {
            FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(face));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            if (FcPattern *match = FcFontMatch(nullptr, pattern, &result))
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    });
}

void Fonts::install()
{
    // Qt reads the font configuration when the window is first built: by
    // then it must be this program's own.
    static const bool configured = [] {
        if (s_fontsConfigured.valid())
            s_fontsConfigured.wait();
        else
            configureFonts();
        return true;
    }();
    Q_UNUSED(configured);
    // From the distribution's fonts (fonts-urw-base35 on Debian). Qt tries a
    // family itself before its substitutes, so an installed Century Gothic
    // still wins; asking first would load every font up front.
    QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"));
}
