/*
 * Turns the presentation JSON into a PresentationData, passing a permitted range along with each
 * number it asks for. LoadPresentation walks the two top-level objects and hands the nested ones
 * to ReadCameraFit and ReadSparks, which return filled structs. CameraFit is the later lookup by
 * name on the loaded result.
 */
#include "game/presentation/PresentationContent.h"

#include "engine/content/ContentReader.h"

namespace anvil::game {

namespace {

Vec3 ReadVec3(ContentEntry& e, const char* field) {
    auto v = e.Numbers(field, 3, -1000, 1000);
    return {v[0], v[1], v[2]};
}

Color ReadColor(ContentEntry& e, const char* field) {
    auto v = e.Numbers(field, 4, 0, 1);
    return {v[0], v[1], v[2], v[3]};
}

CameraFitData ReadCameraFit(ContentEntry& e) {
    CameraFitData fit;
    auto resolution = e.Numbers("defaultResolution", 2, 1, 100000);
    fit.defaultResolution = {resolution[0], resolution[1]};
    fit.widthOrHeight = e.Number("widthOrHeight", 0, 1);
    // The one field read with a fallback: a camera that leaves it out gets false.
    fit.expandWhenWider = e.BoolOr("expandWhenWider", false);
    return fit;
}

SparkData ReadSparks(ContentEntry& e) {
    SparkData s;
    s.count = e.Int("count", 1, 500);
    s.speed = e.Number("speed", 0, 100);
    s.spread = e.Number("spread", 0, 180);
    s.gravity = e.Number("gravity", -100, 100);
    // The lower limits here and for size are above zero, so a spark lasts and shows.
    s.lifetime = e.Number("lifetime", 0.05f, 600);
    s.size = e.Number("size", 0.001f, 10);
    s.color = ReadColor(e, "colour");
    s.colorEnd = ReadColor(e, "colourEnd");
    return s;
}

}  // namespace

const CameraFitData& PresentationData::CameraFit(std::string_view camera) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = cameras.find(camera);
    if (it == cameras.end())
        throw ContentError("content/presentation.json: 'cameras' has no entry for the camera '" + std::string(camera) + "'");
    return it->second;
}

PresentationData LoadPresentation(const std::string& path) {
    return ReadContentFile(path, [](ContentEntry& file) {
        PresentationData data;
        file.Object("cameras", [&](ContentEntry& cameras) {
            // The field names are themselves the camera names, so a new camera needs no code here.
            for (const std::string& name : cameras.FieldNames())
                data.cameras[name] = cameras.Object(name.c_str(), ReadCameraFit);
        });
        file.Object("furnace", [&](ContentEntry& f) {
            data.furnace.light = f.Text("light");
            data.furnace.lightIntensity = CostCurve::FromJson(f.Raw("lightIntensity"), f.Where() + ": lightIntensity");
            data.furnace.lightCoefficient = f.Number("lightCoefficient", 0, 100);
            data.furnace.sparksAt = ReadVec3(f, "sparksAt");
            data.furnace.sparksEuler = ReadVec3(f, "sparksEuler");
            data.furnace.sparks = f.Object("sparks", ReadSparks);
        });
        return data;
    });
}

}  // namespace anvil::game
