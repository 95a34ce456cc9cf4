/*
 * Keeps the table of particle type records and edits them by index. Lookups go through
 * ParticleType_Get, and the setters pass a small edit to Change, which drops it when the index
 * names no type. Clearing resets a record in place, while destroying one empties its slot for the
 * next creation. Setters store their values as given, with no range or order check.
 */
#include "draw/particle_types.h"

#include "draw/particle_state.h"

namespace {

// The table belongs to the shared particle state and is fetched on each call, so no reference to
// it is kept here.
std::vector<std::unique_ptr<ParticleType>>& Types() { return ParticleState_Get().types; }

// Runs `change` on the type when it exists.
template <typename Edit>
void Change(int32_t t, Edit&& change)
{
    // The edit runs before Change returns, which is why the setters' lambdas can capture their
    // parameters by reference.
    if (ParticleType* type = ParticleType_Get(t)) change(*type);
}

}  // namespace

ParticleType* ParticleType_Get(int32_t t)
{
    auto& types = Types();
    // The negative test comes first because -1 cast to size_t would be a huge number. An in-range
    // slot can still be empty and also answers null.
    if (t < 0 || size_t(t) >= types.size()) return nullptr;
    return types[size_t(t)].get();
}

int32_t ParticleType_Create()
{
    auto& types = Types();
    // The lowest empty slot wins: with types 0, 1 and 2 and type 1 destroyed, the next creation
    // answers 1, and the one after it 3. An old index kept past a destroy may therefore name a
    // different type.
    size_t slot = 0;
    while (slot < types.size() && types[slot]) ++slot;
    // With no gap, a null slot is appended here and filled below. Growing the table moves only the
    // owning pointers, so ParticleType pointers already handed out stay valid.
    if (slot == types.size()) types.emplace_back();
    types[slot] = std::make_unique<ParticleType>();
    return int32_t(slot);
}

void ParticleType_Destroy(int32_t t)
{
    // The slot is emptied, not erased, so higher indices keep naming the same types.
    if (ParticleType_Get(t) != nullptr) Types()[size_t(t)].reset();
}

bool ParticleType_Exists(int32_t t) { return ParticleType_Get(t) != nullptr; }

void ParticleType_Clear(int32_t t)
{
    Change(t, [](ParticleType& type) {
        // Saved first because the assignment below puts every field back to its default, additive
        // included.
        const bool additive = type.additive;
        type = ParticleType{};
        type.additive = additive;
    });
}

void ParticleType_Shape(int32_t t, int32_t shape)
{
    Change(t, [&](ParticleType& type) {
        type.shape = shape;
        // An existing sprite would be drawn instead of the shape, so the shape shows only once the
        // sprite is unset.
        type.sprite = -1;
    });
}

void ParticleType_SetSprite(int32_t t, int32_t sprite, bool animate, bool stretch, bool randomStart)
{
    Change(t, [&](ParticleType& type) {
        // The shape is left alone and serves again when this sprite does not exist.
        type.sprite = sprite;
        type.animate = animate;
        type.stretch = stretch;
        type.randomStart = randomStart;
    });
}

void ParticleType_Size(int32_t t, float min, float max, float increment, float wiggle)
{
    Change(t, [&](ParticleType& type) {
        type.sizeMin = min;
        type.sizeMax = max;
        type.sizeIncrement = increment;
        type.sizeWiggle = wiggle;
    });
}

void ParticleType_SetScale(int32_t t, float xScale, float yScale)
{
    Change(t, [&](ParticleType& type) {
        type.xScale = xScale;
        type.yScale = yScale;
    });
}

void ParticleType_SetLife(int32_t t, int32_t min, int32_t max)
{
    Change(t, [&](ParticleType& type) {
        type.lifeMin = min;
        type.lifeMax = max;
    });
}

void ParticleType_SetStep(int32_t t, int32_t number, int32_t stepType)
{
    Change(t, [&](ParticleType& type) {
        // The number comes before the type in the parameters; both are int32_t, so swapped
        // arguments would compile unnoticed.
        type.stepNumber = number;
        type.stepType = stepType;
    });
}

void ParticleType_SetDeath(int32_t t, int32_t number, int32_t deathType)
{
    Change(t, [&](ParticleType& type) {
        type.deathNumber = number;
        type.deathType = deathType;
    });
}

void ParticleType_SetSpeed(int32_t t, float min, float max, float increment, float wiggle)
{
    Change(t, [&](ParticleType& type) {
        type.speedMin = min;
        type.speedMax = max;
        type.speedIncrement = increment;
        type.speedWiggle = wiggle;
    });
}

void ParticleType_SetDirection(int32_t t, float min, float max, float increment, float wiggle)
{
    Change(t, [&](ParticleType& type) {
        type.directionMin = min;
        type.directionMax = max;
        type.directionIncrement = increment;
        type.directionWiggle = wiggle;
    });
}

void ParticleType_SetOrientation(int32_t t, float min, float max, float increment, float wiggle, bool relative)
{
    Change(t, [&](ParticleType& type) {
        type.orientationMin = min;
        type.orientationMax = max;
        type.orientationIncrement = increment;
        type.orientationWiggle = wiggle;
        type.orientationRelative = relative;
    });
}

void ParticleType_SetGravity(int32_t t, float amount, float direction)
{
    Change(t, [&](ParticleType& type) {
        type.gravityAmount = amount;
        type.gravityDirection = direction;
    });
}

namespace {

// Sets the mode and the leading entries of colours; later entries keep their old values. After
// ColourRGB, a Colour1 call replaces entry 0 and leaves 1 to 5. At most six values may be passed,
// the size of the array.
void SetColours(int32_t t, int32_t mode, std::initializer_list<int32_t> values)
{
    Change(t, [&](ParticleType& type) {
        type.colourMode = mode;
        size_t i = 0;
        for (int32_t value : values) type.colours[i++] = value;
    });
}

}  // namespace

void ParticleType_Colour1(int32_t t, int32_t colour) { SetColours(t, kColourOne, {colour}); }
void ParticleType_Colour2(int32_t t, int32_t colour1, int32_t colour2)
{
    SetColours(t, kColourTwo, {colour1, colour2});
}
void ParticleType_Colour3(int32_t t, int32_t colour1, int32_t colour2, int32_t colour3)
{
    SetColours(t, kColourThree, {colour1, colour2, colour3});
}
void ParticleType_ColourRGB(int32_t t, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                            int32_t blueMin, int32_t blueMax)
{
    SetColours(t, kColourRGB, {redMin, redMax, greenMin, greenMax, blueMin, blueMax});
}
void ParticleType_ColourHSV(int32_t t, int32_t hueMin, int32_t hueMax, int32_t saturationMin, int32_t saturationMax,
                            int32_t valueMin, int32_t valueMax)
{
    SetColours(t, kColourHSV, {hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax});
}
void ParticleType_SetColourMix(int32_t t, int32_t colour1, int32_t colour2)
{
    SetColours(t, kColourMix, {colour1, colour2});
}

void ParticleType_SetAlpha1(int32_t t, float alpha) { ParticleType_SetAlpha3(t, alpha, alpha, alpha); }
void ParticleType_SetAlpha2(int32_t t, float alpha1, float alpha2)
{
    // The half-life alpha is the midpoint, so 1.0 and 0.0 store 1.0, 0.5, 0.0 and the fade is even
    // over both halves.
    ParticleType_SetAlpha3(t, alpha1, (alpha1 + alpha2) / 2.0f, alpha2);
}
void ParticleType_SetAlpha3(int32_t t, float alpha1, float alpha2, float alpha3)
{
    Change(t, [&](ParticleType& type) {
        type.alpha1 = alpha1;
        type.alpha2 = alpha2;
        type.alpha3 = alpha3;
    });
}

void ParticleType_SetBlend(int32_t t, bool additive)
{
    Change(t, [&](ParticleType& type) { type.additive = additive; });
}

void ParticleType_FreeAll()
{
    // Destroys every record, so pointers from ParticleType_Get dangle afterwards and the next type
    // made gets index 0. Clearing alone would keep the table's capacity.
    Types().clear();
    Types().shrink_to_fit();
}
