/*
 * Builds the fixed table of level looks and answers questions about it. A builder fills one record
 * per level, starting from a small helper that sets the name, road limits, start position and
 * scenery kind, and then adds colours, sun, fog, posts and traffic. The table is made on the first
 * request and shared by every later one, so lookups by name hand out pointers into it. From a
 * finished record, the member functions derive lane positions and the render settings for fog,
 * ambient light and sky.
 */
#include "content/LevelTheme.h"

#include <memory>

namespace content {

namespace {

using eng::Color;

// Sets only the five values passed in; everything else keeps the defaults that LevelTheme
// declares, so a field that a level below doesn't mention falls back to those. The start is passed
// separately because it is not the middle of the limits: for -2.9 and 3.1 the middle is 0.1, yet
// the start is 0.21.
LevelTheme theme(const std::string& name, float left, float right, float start, Scenery scenery) {
    LevelTheme t;
    t.name = name;
    t.xLimitLeft = left;
    t.xLimitRight = right;
    t.xStart = start;
    t.scenery = scenery;
    return t;
}

// The order of the push_back calls is the order in which callers of all() see the levels. Names
// must stay unique, since find() stops at the first match.
std::vector<LevelTheme> build() {
    std::vector<LevelTheme> all;

    // The sun's angles, the posts, their reflectors and their spacing are not set here, so this
    // level takes the defaults for them.
    LevelTheme highway = theme("highway", 268.328f, 274.563f, 271.5f, Scenery::Countryside);
    highway.sky = Color(0.52f, 0.72f, 0.92f);
    highway.ambient = Color(0.45f, 0.5f, 0.55f);
    highway.sunColor = Color(1.0f, 0.96f, 0.88f);
    highway.sunIntensity = 1.1f;
    highway.fogColor = Color(0.72f, 0.82f, 0.92f);
    highway.fogStart = 120;
    highway.fogEnd = 420;
    highway.ground = Color(0.33f, 0.55f, 0.22f);
    highway.asphalt = Color(0.2f, 0.2f, 0.22f);
    highway.marking = Color(0.95f, 0.95f, 0.9f);
    highway.shoulder = Color(0.45f, 0.42f, 0.36f);
    highway.trafficLimit = 10;
    // The vector stores a copy, so a field changed after this call would not reach the table.
    // Every block below has to finish its settings before its own push_back.
    all.push_back(highway);

    // Sun intensity and angles stay at their defaults. The limits and start are repeated for
    // MidNightCity and CompleteCity below, so a change to this road's position has to be made in
    // all three.
    LevelTheme city = theme("City", -89.683f, -82.957f, -86.447f, Scenery::City);
    city.sky = Color(0.62f, 0.7f, 0.8f);
    city.ambient = Color(0.45f, 0.46f, 0.5f);
    city.sunColor = Color(1.0f, 0.95f, 0.9f);
    city.fogColor = Color(0.68f, 0.7f, 0.74f);
    city.fogStart = 100;
    city.fogEnd = 380;
    city.ground = Color(0.55f, 0.55f, 0.53f);
    city.asphalt = Color(0.17f, 0.17f, 0.19f);
    city.marking = Color(0.95f, 0.95f, 0.95f);
    city.shoulder = Color(0.62f, 0.6f, 0.56f);
    city.post = Color(0.25f, 0.27f, 0.25f);
    city.reflector = Color(0.95f, 0.75f, 0.2f);
    city.postSpacing = 10;
    city.trafficLimit = 12;
    all.push_back(city);

    LevelTheme desert = theme("Desert", -2.9f, 3.1f, 0.21f, Scenery::Desert);
    desert.sky = Color(0.6f, 0.76f, 0.95f);
    desert.ambient = Color(0.55f, 0.5f, 0.42f);
    desert.sunColor = Color(1.0f, 0.93f, 0.78f);
    desert.sunIntensity = 1.25f;
    desert.sunEuler = {60, -40, 0};
    desert.fogColor = Color(0.9f, 0.82f, 0.66f);
    desert.fogStart = 150;
    desert.fogEnd = 450;
    desert.ground = Color(0.86f, 0.72f, 0.48f);
    desert.asphalt = Color(0.25f, 0.23f, 0.22f);
    desert.marking = Color(0.98f, 0.85f, 0.2f);
    desert.shoulder = Color(0.7f, 0.58f, 0.4f);
    desert.post = Color(0.45f, 0.32f, 0.2f);  // telegraph poles' wood
    desert.reflector = Color(0.95f, 0.6f, 0.1f);
    desert.postSpacing = 25;
    desert.trafficLimit = 8;
    all.push_back(desert);

    // Like City, this level leaves the sun's intensity and angles at their defaults.
    LevelTheme japan = theme("Japan", -3.0f, 3.25f, 0.21f, Scenery::Japan);
    japan.sky = Color(0.78f, 0.82f, 0.92f);
    japan.ambient = Color(0.5f, 0.48f, 0.52f);
    japan.sunColor = Color(1.0f, 0.92f, 0.9f);
    japan.fogColor = Color(0.92f, 0.86f, 0.9f);
    japan.fogStart = 100;
    japan.fogEnd = 380;
    japan.ground = Color(0.42f, 0.56f, 0.3f);
    japan.asphalt = Color(0.22f, 0.22f, 0.24f);
    japan.marking = Color(0.95f, 0.95f, 0.95f);
    japan.shoulder = Color(0.5f, 0.46f, 0.42f);
    japan.post = Color(0.62f, 0.6f, 0.56f);  // stone lanterns
    japan.reflector = Color(1.0f, 0.78f, 0.4f);
    japan.postSpacing = 20;
    japan.trafficLimit = 10;
    all.push_back(japan);

    LevelTheme snow = theme("Snow", -3.0f, 3.25f, 0.21f, Scenery::Snow);
    snow.sky = Color(0.75f, 0.8f, 0.86f);
    snow.ambient = Color(0.6f, 0.63f, 0.68f);
    snow.sunColor = Color(0.92f, 0.95f, 1.0f);
    snow.sunIntensity = 0.9f;
    snow.sunEuler = {35, -20, 0};
    snow.fogColor = Color(0.85f, 0.88f, 0.92f);
    snow.fogStart = 60;
    snow.fogEnd = 300;
    snow.ground = Color(0.93f, 0.95f, 0.98f);
    snow.asphalt = Color(0.3f, 0.31f, 0.34f);
    snow.marking = Color(0.9f, 0.9f, 0.92f);
    snow.shoulder = Color(0.8f, 0.82f, 0.86f);
    snow.post = Color(0.95f, 0.45f, 0.08f);  // orange snow poles
    snow.reflector = Color(0.1f, 0.1f, 0.1f);
    snow.postSpacing = 15;
    snow.trafficLimit = 8;
    all.push_back(snow);

    // Has the City level's road but the dimmest sun in the table, 0.25, and the closest fog, from
    // 40 to 260.
    LevelTheme night = theme("MidNightCity", -89.683f, -82.957f, -86.447f, Scenery::NightCity);
    night.sky = Color(0.03f, 0.04f, 0.09f);
    night.ambient = Color(0.12f, 0.12f, 0.2f);
    night.sunColor = Color(0.55f, 0.6f, 0.85f);
    night.sunIntensity = 0.25f;
    night.sunEuler = {40, 20, 0};
    night.fogColor = Color(0.05f, 0.06f, 0.12f);
    night.fogStart = 40;
    night.fogEnd = 260;
    night.ground = Color(0.16f, 0.15f, 0.22f);
    night.asphalt = Color(0.13f, 0.13f, 0.17f);
    night.marking = Color(0.9f, 0.9f, 0.75f);
    // No other level sets this field; the rest keep its default.
    night.markingGlow = Color(0.55f, 0.52f, 0.4f);
    night.shoulder = Color(0.3f, 0.28f, 0.34f);
    night.post = Color(0.2f, 0.2f, 0.24f);
    night.reflector = Color(0.2f, 0.9f, 1.0f);
    night.postSpacing = 10;
    night.trafficLimit = 10;
    all.push_back(night);

    LevelTheme complete = theme("CompleteCity", -89.683f, -82.957f, -86.447f, Scenery::Metropolis);
    // A bright modern downtown: glass towers, a clear sky, warm paving, yellow lines.
    complete.sky = Color(0.36f, 0.62f, 0.95f);
    complete.ambient = Color(0.46f, 0.5f, 0.56f);
    complete.sunColor = Color(1.0f, 0.97f, 0.9f);
    complete.sunIntensity = 1.15f;
    complete.sunEuler = {55, 35, 0};
    complete.fogColor = Color(0.7f, 0.82f, 0.96f);
    complete.fogStart = 110;
    complete.fogEnd = 400;
    complete.ground = Color(0.62f, 0.6f, 0.55f);
    complete.asphalt = Color(0.12f, 0.13f, 0.16f);
    complete.marking = Color(0.98f, 0.82f, 0.15f);
    complete.shoulder = Color(0.72f, 0.62f, 0.54f);
    complete.post = Color(0.85f, 0.87f, 0.9f);
    complete.reflector = Color(0.1f, 0.6f, 0.9f);
    complete.postSpacing = 10;
    complete.trafficLimit = 12;
    all.push_back(complete);

    LevelTheme dunes = theme("Desert_new", -2.9f, 3.1f, 0.21f, Scenery::Dunes);
    dunes.sky = Color(0.95f, 0.72f, 0.5f);
    dunes.ambient = Color(0.55f, 0.45f, 0.38f);
    dunes.sunColor = Color(1.0f, 0.78f, 0.55f);
    dunes.sunIntensity = 1.1f;
    dunes.sunEuler = {18, -60, 0};
    dunes.fogColor = Color(0.95f, 0.75f, 0.55f);
    dunes.fogStart = 140;
    dunes.fogEnd = 430;
    dunes.ground = Color(0.9f, 0.66f, 0.4f);
    dunes.asphalt = Color(0.24f, 0.22f, 0.21f);
    dunes.marking = Color(0.98f, 0.95f, 0.9f);
    dunes.shoulder = Color(0.75f, 0.55f, 0.35f);
    dunes.post = Color(0.5f, 0.36f, 0.22f);  // sand-fence stakes
    dunes.reflector = Color(0.95f, 0.3f, 0.15f);
    // The closest post spacing in the table; the two other desert levels use 25.
    dunes.postSpacing = 5;
    dunes.trafficLimit = 8;
    all.push_back(dunes);

    LevelTheme egypt = theme("Desert_Egypt", -2.9f, 3.1f, 0.21f, Scenery::Egypt);
    egypt.sky = Color(0.55f, 0.75f, 0.95f);
    egypt.ambient = Color(0.56f, 0.52f, 0.44f);
    egypt.sunColor = Color(1.0f, 0.95f, 0.82f);
    egypt.sunIntensity = 1.3f;
    egypt.sunEuler = {65, -30, 0};
    egypt.fogColor = Color(0.92f, 0.86f, 0.72f);
    egypt.fogStart = 150;
    egypt.fogEnd = 450;
    egypt.ground = Color(0.92f, 0.8f, 0.55f);
    egypt.asphalt = Color(0.28f, 0.26f, 0.24f);
    egypt.marking = Color(0.98f, 0.98f, 0.95f);
    egypt.shoulder = Color(0.78f, 0.66f, 0.45f);
    egypt.post = Color(0.86f, 0.76f, 0.55f);  // sandstone columns
    egypt.reflector = Color(0.2f, 0.45f, 0.75f);
    egypt.postSpacing = 25;
    egypt.trafficLimit = 9;
    all.push_back(egypt);

    return all;
}

}  // namespace

std::vector<float> LevelTheme::lanes() const {
    std::vector<float> out;
    for (int i = 0; i < 4; ++i) out.push_back(roadCenter() + laneSpacing * (static_cast<float>(i) - 1.5f));
    return out;
}

// Each call creates a new skybox material, held by the returned settings through a shared pointer.
// Calling it once per level load is cheap, but calling it every frame would keep allocating.
eng::RenderSettings LevelTheme::renderSettings() const {
    eng::RenderSettings r;
    r.ambientColor = ambient;
    r.fog = true;
    r.fogColor = fogColor;
    r.fogMode = eng::FogMode::Linear;
    r.fogStart = fogStart;
    r.fogEnd = fogEnd;
    auto skybox = std::make_shared<eng::Material>("Sky_" + name, "Skybox/Gradient");
    // The horizon takes the fog's colour so that distant objects, fully fogged at fogEnd, blend
    // into the sky instead of standing out as silhouettes.
    skybox->setColor("_HorizonColor", fogColor);
    // An alpha above zero in skyTop marks it as chosen explicitly. Otherwise the top is derived
    // from sky by cutting red and green but keeping blue, which gives a deeper tone: highway's
    // (0.52, 0.72, 0.92) becomes (0.312, 0.54, 0.92).
    skybox->setColor("_SkyTint", skyTop.a > 0 ? skyTop : Color(sky.r * 0.6f, sky.g * 0.75f, sky.b, 1.0f));
    r.skybox = std::move(skybox);
    return r;
}

// The local static is built once, on the first call, and C++ makes that initialisation
// thread-safe. The vector is const and never grows afterwards, so references and pointers to its
// elements stay valid until the program shuts down.
const std::vector<LevelTheme>& LevelThemes::all() {
    static const std::vector<LevelTheme> themes = build();
    return themes;
}

// Compares names exactly, including case: "City" is found but "city" is not. The pointer refers to
// the shared table, so callers must not delete it.
const LevelTheme* LevelThemes::find(const std::string& name) {
    for (const auto& t : all())
        if (t.name == name) return &t;
    // An unknown or empty name ends here, so callers must check for null before using the result.
    return nullptr;
}

}  // namespace content
