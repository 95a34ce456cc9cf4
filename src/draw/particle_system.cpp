/*
 * Keeps the table of particle systems and carries their particles from creation to death. A
 * system's id is its slot in the table, and its first count records are its particles, oldest
 * first; the vector behind them may be longer. An update ages and spawns, then moves, then sets
 * size, colour and alpha, and last lets streaming emitters add particles. Spawning and emitters
 * both create through ParticleSystem_CreateParticles, which checks the system and type and holds
 * the size limit. With cameras on, each system also owns a layer element, which must be removed
 * before the system forgets its id.
 */
#include "draw/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/console.h"
#include "core/error_report.h"
#include "core/random.h"
#include "core/float_to_int.h"
#include "draw/particle_layer_service.h"
#include "draw/particle_state.h"
#include "graphics/camera_manager.h"
#include "graphics/colour_hsv.h"
#include "graphics/draw_state.h"

namespace {

constexpr double kSixth = 0.1666666716;
constexpr double kDegreesToRadians = 3.1415927 / 180.0;
constexpr float kRadiansToDegrees = float(180.0 / 3.1415927);

std::vector<std::unique_ptr<ParticleSystem>>& Systems() { return ParticleState_Get().systems; }

double Uniform() { return Random_Real(1.0); }

// A gaussian draw in -3..3: candidates are kept with the density of the normal curve.
double GaussianOffset()
{
    for (;;) {
        // A candidate from -3..3 is kept with chance exp(-x * x / 2): nearly always close to 0,
        // about 13 times in 100 at 2, once in 100 at 3. Each try takes two random numbers, so the
        // count used varies.
        const double x = (Uniform() - 0.5) * 6.0;
        if (Uniform() < std::exp(-x * x / 2.0)) return x;
    }
}

// n > 0: n; n < 0: one with chance 1 / -n; else none.
int32_t SpawnCount(int32_t n)
{
    if (n > 0) return n;
    // For n = -4 the draw is stretched to 0..4 and cut to a whole number, which is 0 one time in
    // four.
    if (n < 0 && int64_t(Random_Real(1.0) * -double(n)) == 0) return 1;
    return 0;
}

uint32_t StartingColour(const ParticleType& type)
{
    const int32_t* c = type.colours;
    auto pick = [](int32_t min, int32_t max) { return int32_t(Particle_Random(float(min), float(max), 0)); };
    switch (type.colourMode) {
    case kColourRGB: {
        // Drawn in separate statements because C++ leaves the order of evaluating function
        // arguments open, and that order decides which random number goes to which channel.
        const int32_t red = pick(c[0], c[1]);
        const int32_t green = pick(c[2], c[3]);
        const int32_t blue = pick(c[4], c[5]);
        return Colour_MakeRGB(red, green, blue);
    }
    case kColourHSV: {
        const int32_t hue = pick(c[0], c[1]);
        const int32_t saturation = pick(c[2], c[3]);
        const int32_t value = pick(c[4], c[5]);
        return Colour_HSVToRGB(HsvColour{uint8_t(hue), uint8_t(saturation), uint8_t(value)});
    }
    case kColourMix: return Colour_Lerp(uint32_t(c[0]), uint32_t(c[1]), Uniform());
    default: return uint32_t(c[0]);
    }
}

// After birth just the two- and three-colour modes change the colour. In the other modes the one
// picked at birth, or set by ParticleSystem_CreateParticlesColour, stays.
void UpdateColour(Particle& p, const ParticleType& type)
{
    // InitParticle calls with age 0 to get the starting colour; a life of 0 would divide by zero
    // below.
    if (p.age <= 0 || p.life <= 0) {
        p.colour = StartingColour(type);
        return;
    }
    const uint32_t c[3] = {uint32_t(type.colours[0]), uint32_t(type.colours[1]), uint32_t(type.colours[2])};
    const double age = p.age, life = p.life;
    if (type.colourMode == kColourTwo) {
        p.colour = Colour_Lerp(c[0], c[1], std::min(age / life, 1.0));
    } else if (type.colourMode == kColourThree) {
        // Runs from 0 to 2 over the life: at age 10 of 40 it is 0.5, halfway from the first colour
        // to the second; at age 30 it is 1.5, halfway from the second to the third.
        const double e = 2.0 * age / life;
        if (e > 2.0)
            p.colour = c[2];
        else if (e >= 1.0)
            p.colour = Colour_Lerp(c[1], c[2], e - 1.0);
        else
            p.colour = Colour_Lerp(c[0], c[1], e);
    }
}

void InitParticle(Particle& p, float x, float y, int32_t t)
{
    const ParticleType* type = ParticleType_Get(t);
    if (type == nullptr) return;
    // The record may still hold a dead particle, so it is reset whole.
    p = Particle{};
    p.alive = true;
    p.type = t;
    p.x = p.xPrevious = x;
    p.y = p.yPrevious = y;
    p.speed = Particle_Random(type->speedMin, type->speedMax, 0);
    p.direction = Particle_Random(type->directionMin, type->directionMax, 0);
    p.angle = Particle_Random(type->orientationMin, type->orientationMax, 0);
    p.life = int32_t(Particle_Random(float(type->lifeMin), float(type->lifeMax), 0));
    p.age = 0;
    // Needs the age set to 0 already, or it would blend colours instead of picking the first.
    UpdateColour(p, *type);
    p.alpha = type->alpha1;
    p.size = Particle_Random(type->sizeMin, type->sizeMax, 0);
    p.frameOffset = type->randomStart ? int32_t(Random_Int(10000)) : 0;
    // Kept for life and added into the wiggles, so that particles born together do not sway in
    // unison.
    p.phase = int32_t(Random_Int(100000));
}

// Room for `needed` records.
void Reserve(ParticleSystem& system, int32_t needed)
{
    // The vector's size is room, not particles; system.count says how many are in use. Growing it
    // moves the records and invalidates references to them.
    if (needed > int32_t(system.particles.size())) system.particles.resize(size_t(needed));
}

// Ages each particle one step, lets it spawn, then closes the gaps left by the dead. A particle
// whose type is gone still ages and dies, but spawns nothing.
void AgeAndSpawn(int32_t s, ParticleSystem& system)
{
    // Spawned particles are appended and aged in this same pass; the count is read at every step.
    for (int32_t i = 0; i < system.count; ++i) {
        Particle& p = system.particles[size_t(i)];
        ++p.age;
        const ParticleType* type = ParticleType_Get(p.type);
        // Taken before any spawning: creating particles can resize the vector and leave p
        // dangling, so p is not read after that.
        const float x = p.x, y = p.y;
        // A particle of life 30 dies when its age reaches 30, and that step makes its death spawn
        // in place of a step spawn.
        if (p.age >= p.life) {
            p.alive = false;
            if (type == nullptr) continue;
            const int32_t n = SpawnCount(type->deathNumber);
            if (n > 0) ParticleSystem_CreateParticles(s, x, y, type->deathType, n);
        } else if (type != nullptr && type->stepNumber != 0) {
            // Children join the end of the list this loop is walking, so a type that spawned
            // itself would be met again and again in one pass. It is reported instead, and the
            // particle lives on.
            if (type->stepType == p.type) {
                Error_ReportRuntime("Error: a particle cannot spawn another of the same type", false);
                continue;
            }
            const int32_t n = SpawnCount(type->stepNumber);
            if (n > 0) ParticleSystem_CreateParticles(s, x, y, type->stepType, n);
        }
    }
    // Living records slide down over dead ones without changing order, which drawing by age relies
    // on. From living, dead, living, the third moves to index 1 and the count becomes 2.
    int32_t living = 0;
    for (int32_t i = 0; i < system.count; ++i) {
        if (!system.particles[size_t(i)].alive) continue;
        if (living != i) system.particles[size_t(living)] = system.particles[size_t(i)];
        ++living;
    }
    system.count = living;
}

// Adds gravity to the velocity as a vector and turns the sum back into direction and speed.
// Directions run counter-clockwise while y grows downwards, hence the minus signs on the sines.
// Speed 3 towards 0 with gravity 4 towards 270 gives vx 3 and vy 4: speed 5, direction about 307.
void ApplyGravity(Particle& p, const ParticleType& type)
{
    const double g = type.gravityAmount;
    const double d = p.direction * kDegreesToRadians, gd = type.gravityDirection * kDegreesToRadians;
    const double vx = p.speed * std::cos(d) + g * std::cos(gd);
    const double vy = -p.speed * std::sin(d) - g * std::sin(gd);
    double direction = p.direction;
    // Without sideways motion the direction is straight up or down; with no motion at all the old
    // direction is kept.
    if (vx != 0.0) {
        const double c = std::atan2(vy, vx) * kRadiansToDegrees;
        direction = c <= 0.0 ? -c : 360.0 - c;
    } else if (vy > 0.0) {
        direction = 270.0;
    } else if (vy < 0.0) {
        direction = 90.0;
    }
    p.direction = float(direction - 360.0 * std::floor(direction / 360.0));
    p.speed = float(std::sqrt(vx * vx + vy * vy));
}

void Move(Particle& p, const ParticleType& type)
{
    p.xPrevious = p.x;
    p.yPrevious = p.y;
    // Held at zero, so a negative increment brings the particle to rest and does not send it
    // backwards.
    p.speed = std::max(p.speed + type.speedIncrement, 0.0f);
    p.direction += type.directionIncrement;
    p.angle += type.orientationIncrement;
    // Gravity is stored in speed and direction and builds up from step to step. The wiggles below
    // bend this step's displacement and are not stored.
    if (type.gravityAmount != 0.0f) ApplyGravity(p, type);
    const double direction =
        (p.direction + type.directionWiggle * Particle_Triangle(p.age + 3 * p.phase, 24)) * kDegreesToRadians;
    const double speed = p.speed + type.speedWiggle * Particle_Triangle(p.age + 4 * p.phase, 20);
    p.x = float(p.x + std::cos(direction) * speed);
    p.y = float(p.y - std::sin(direction) * speed);
}

void Appear(Particle& p, const ParticleType& type)
{
    p.size = std::max(p.size + type.sizeIncrement, 0.0f);
    UpdateColour(p, type);
    if (p.life >= 1) {
        // Alpha passes through its three values as the colours do: at age 15 of 60, c is 0.5, an
        // even mix of alpha1 and alpha2; at age 45 it is 1.5, an even mix of alpha2 and alpha3.
        const float c = 2.0f * float(p.age) / float(p.life);
        p.alpha = c < 1.0f ? (1.0f - c) * type.alpha1 + c * type.alpha2 : (2.0f - c) * type.alpha2 + (c - 1.0f) * type.alpha3;
    } else {
        p.alpha = type.alpha2;
    }
}

// Null for a missing system, an index out of range or a slot not in use. The pointer holds until
// the emitter vector grows or is replaced.
ParticleEmitter* Emitter(int32_t s, int32_t e)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr || e < 0 || size_t(e) >= system->emitters.size()) return nullptr;
    ParticleEmitter& emitter = system->emitters[size_t(e)];
    return emitter.inUse ? &emitter : nullptr;
}

// Systems with automatic draw, each visited.
template <typename Visit>
void ForEachDrawn(Visit&& visit)
{
    auto& systems = Systems();
    for (size_t s = 0; s < systems.size(); ++s)
        if (systems[s] && systems[s]->autoDraw) visit(int32_t(s), *systems[s]);
}

}  // namespace

float Particle_Random(float a, float b, int32_t distribution)
{
    // An empty or reversed range gives a and takes no random number.
    if (b - a <= 0.0f) return a;
    const double range = double(b) - double(a);
    switch (distribution) {
    // Moves -3..3 to 0..6 and scales by a sixth, so an offset of 0 lands midway: 15 for the range
    // 10 to 20.
    case kDistributionGaussian: return float(a + (GaussianOffset() + 3.0) * kSixth * range);
    case kDistributionInverseGaussian: {
        double x = GaussianOffset();
        // Swaps the halves of the bell so that both ends are likely and the middle rare: 0.6 lands
        // a tenth of the way in, while -0.6 becomes 5.4 and lands at nine tenths.
        if (x < 0.0) x += 6.0;
        return float(a + x * kSixth * range);
    }
    default: return float(a + Uniform() * range);
    }
}

float Particle_Triangle(int32_t k, int32_t n)
{
    // A triangle wave of period n between -1 and 1, starting at the bottom: for n = 16, k = 0
    // gives -1, 4 gives 0, 8 gives 1 and 12 gives 0 again. Callers pass sums of age and phase.
    const float u = float(k % n) * 4.0f / float(n);
    return (u > 2.0f ? 4.0f - u : u) - 1.0f;
}

// Each system has its own allocation, so the pointer survives growth of the table, until the
// system is destroyed.
ParticleSystem* ParticleSystem_Get(int32_t s)
{
    auto& systems = Systems();
    if (s < 0 || size_t(s) >= systems.size()) return nullptr;
    return systems[size_t(s)].get();
}

namespace {

// With cameras on, a system is drawn as an element of the layer at its depth.
void PlaceOnLayer(int32_t s, ParticleSystem& system)
{
    // An element of -1 means on no layer. A system that has one is left alone, and one that got -1
    // for want of a room is tried again at the next call.
    if (Camera_Mode() && system.layerElement == -1)
        system.layerElement = ParticleLayers().AddSystemElement(s, Float_ToInt32Trunc(system.depth));
}

void TakeOffLayer(ParticleSystem& system)
{
    if (system.layerElement == -1) return;
    ParticleLayers().RemoveElement(system.layerElement);
    system.layerElement = -1;
}

}  // namespace

int32_t ParticleSystem_Create()
{
    auto& systems = Systems();
    // The first free slot is taken, so the id of a destroyed system can return for a new one.
    size_t slot = 0;
    while (slot < systems.size() && systems[slot]) ++slot;
    if (slot == systems.size()) systems.emplace_back();
    systems[slot] = std::make_unique<ParticleSystem>();
    // Placed after it is stored, so the id given to the layer service already finds the system.
    PlaceOnLayer(int32_t(slot), *systems[slot]);
    return int32_t(slot);
}

void ParticleSystem_Destroy(int32_t s)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) {
        // The system holds the only id of its element here, so the element goes first.
        TakeOffLayer(*system);
        Systems()[size_t(s)].reset();
    }
}

bool ParticleSystem_Exists(int32_t s) { return ParticleSystem_Get(s) != nullptr; }

// Puts every field back to its default, dropping particles and emitters, while the id stays valid.
// The system is then off the layers until ParticleSystem_SetDepth or Particle_AddLayerElements
// places it.
void ParticleSystem_Clear(int32_t s)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) {
        TakeOffLayer(*system);
        *system = ParticleSystem{};
    }
}

void Particle_AddLayerElements()
{
    auto& systems = Systems();
    for (size_t s = 0; s < systems.size(); ++s)
        if (systems[s]) PlaceOnLayer(int32_t(s), *systems[s]);
}

void Particle_RemoveLayerElements()
{
    for (auto& system : Systems())
        if (system) TakeOffLayer(*system);
}

void ParticleSystem_SetDrawOrder(int32_t s, bool oldToNew)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) system->oldToNew = oldToNew;
}

void ParticleSystem_SetDepth(int32_t s, float depth)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) return;
    system->depth = depth;
    // With cameras on, a system cleared off the layers comes back at its new depth.
    TakeOffLayer(*system);
    // Placement passes over a system that still has an element, which is why the old one is taken
    // off first.
    PlaceOnLayer(s, *system);
}

void ParticleSystem_SetPosition(int32_t s, float x, float y)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) {
        system->x = x;
        system->y = y;
    }
}

void ParticleSystem_SetAutoUpdate(int32_t s, bool on)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) system->autoUpdate = on;
}

void ParticleSystem_SetAutoDraw(int32_t s, bool on)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) system->autoDraw = on;
}

// Particles spawned during ageing move in this same update. Those from emitters come last and stay
// where they were placed until the next one.
void ParticleSystem_Update(int32_t s)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) return;
    AgeAndSpawn(s, *system);
    for (int32_t i = 0; i < system->count; ++i) {
        Particle& p = system->particles[size_t(i)];
        if (const ParticleType* type = ParticleType_Get(p.type)) Move(p, *type);
    }
    for (int32_t i = 0; i < system->count; ++i) {
        Particle& p = system->particles[size_t(i)];
        if (const ParticleType* type = ParticleType_Get(p.type)) Appear(p, *type);
    }
    for (size_t e = 0; e < system->emitters.size(); ++e) {
        const ParticleEmitter& emitter = system->emitters[e];
        if (emitter.inUse && emitter.streamNumber != 0)
            ParticleEmitter_Burst(s, int32_t(e), emitter.streamType, emitter.streamNumber);
    }
}

void ParticleSystem_CreateParticles(int32_t s, float x, float y, int32_t type, int32_t number)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) {
        DebugConsole.Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    if (!ParticleType_Exists(type)) {
        DebugConsole.Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    // A count past what a system can hold would take more memory than the machine has: refused
    // whole, and the game goes on.
    if (number > kMaxParticlesPerSystem - system->count) {
        char message[128];
        std::snprintf(message, sizeof message, "part_particles_create :: cannot create %d particles (a system holds at most %d)",
                      number, kMaxParticlesPerSystem);
        Error_ReportRuntime(message, false);
        return;
    }
    for (int32_t i = 0; i < number; ++i) {
        // Room grows 100 records at a time, so creating particles singly does not resize the
        // vector for each.
        if (system->count == int32_t(system->particles.size())) Reserve(*system, system->count + 100);
        InitParticle(system->particles[size_t(system->count)], x, y, type);
        ++system->count;
    }
}

void ParticleSystem_CreateParticlesColour(int32_t s, float x, float y, int32_t type, uint32_t colour, int32_t number)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    // New particles go on the end, so all from this index on are new; a refused call leaves none
    // to recolour. Two- and three-colour types replace the given colour at the next update.
    const int32_t first = system != nullptr ? system->count : 0;
    ParticleSystem_CreateParticles(s, x, y, type, number);
    if (system == nullptr) return;
    for (int32_t i = first; i < system->count; ++i) system->particles[size_t(i)].colour = colour;
}

// Emitters are kept, so one that streams starts filling the system again at its next update.
void ParticleSystem_ClearParticles(int32_t s)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) return;
    system->particles = {};
    system->count = 0;
}

int32_t ParticleSystem_Count(int32_t s)
{
    const ParticleSystem* system = ParticleSystem_Get(s);
    return system != nullptr ? system->count : 0;
}

void ParticleSystem_DestroyAll()
{
    // Must come first, while the systems still hold their element ids.
    Particle_RemoveLayerElements();
    Systems().clear();
    Systems().shrink_to_fit();
}

void ParticleSystem_UpdateAll()
{
    auto& systems = Systems();
    for (size_t s = 0; s < systems.size(); ++s)
        if (systems[s] && systems[s]->autoUpdate) ParticleSystem_Update(int32_t(s));
}

float ParticleSystem_MaxDrawDepth()
{
    float deepest = kNoParticleDepth;
    ForEachDrawn([&](int32_t, const ParticleSystem& system) { deepest = std::max(deepest, system.depth); });
    return deepest;
}

// Starting from ParticleSystem_MaxDrawDepth and passing each answer back steps down through the
// distinct depths: with systems at 100, 50 and 50 the answers are 100, 50, then kNoParticleDepth.
// The strict comparison is what makes the walk end.
float ParticleSystem_NextDrawDepth(float d)
{
    float next = kNoParticleDepth;
    ForEachDrawn([&](int32_t, const ParticleSystem& system) {
        if (system.depth < d) next = std::max(next, system.depth);
    });
    return next;
}

void ParticleSystem_DrawAtDepth(float d)
{
    // Systems that share a depth are drawn in slot order, the lowest id first.
    ForEachDrawn([&](int32_t s, const ParticleSystem& system) {
        if (std::fabs(system.depth - d) < 0.01f) ParticleSystem_Draw(s);
    });
}

void ParticleSystem_DrawIfAutomatic(int32_t s)
{
    const ParticleSystem* system = ParticleSystem_Get(s);
    if (system != nullptr && system->autoDraw) ParticleSystem_Draw(s);
}

int32_t ParticleEmitter_Create(int32_t s)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) return -1;
    // Takes over the slot of a destroyed emitter if there is one, reset to defaults.
    size_t slot = 0;
    while (slot < system->emitters.size() && system->emitters[slot].inUse) ++slot;
    if (slot == system->emitters.size()) system->emitters.emplace_back();
    system->emitters[slot] = ParticleEmitter{};
    system->emitters[slot].inUse = true;
    return int32_t(slot);
}

void ParticleEmitter_Destroy(int32_t s, int32_t e)
{
    // The slot is marked free, not erased, since erasing would shift the ids of later emitters.
    if (ParticleEmitter* emitter = Emitter(s, e)) emitter->inUse = false;
}

void ParticleEmitter_DestroyAll(int32_t s)
{
    if (ParticleSystem* system = ParticleSystem_Get(s)) system->emitters = {};
}

bool ParticleEmitter_Exists(int32_t s, int32_t e) { return Emitter(s, e) != nullptr; }

void ParticleEmitter_Clear(int32_t s, int32_t e)
{
    if (ParticleEmitter* emitter = Emitter(s, e)) {
        *emitter = ParticleEmitter{};
        // The reset above covers this flag too, and the emitter has to go on existing.
        emitter->inUse = true;
    }
}

void ParticleEmitter_SetRegion(int32_t s, int32_t e, float xMin, float xMax, float yMin, float yMax, int32_t shape,
                               int32_t distribution)
{
    if (ParticleEmitter* emitter = Emitter(s, e)) {
        emitter->xMin = xMin;
        emitter->xMax = xMax;
        emitter->yMin = yMin;
        emitter->yMax = yMax;
        emitter->shape = shape;
        emitter->distribution = distribution;
    }
}

void ParticleEmitter_Stream(int32_t s, int32_t e, int32_t type, int32_t number)
{
    if (!ParticleSystem_Exists(s)) {
        DebugConsole.Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    ParticleEmitter* emitter = Emitter(s, e);
    if (emitter == nullptr) {
        DebugConsole.Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    // Nothing is made here: ParticleSystem_Update bursts this type and number each time. A number
    // of 0 stops the stream, and a negative one makes a particle now and then.
    emitter->streamType = type;
    emitter->streamNumber = number;
}

void ParticleEmitter_Burst(int32_t s, int32_t e, int32_t type, int32_t number)
{
    ParticleSystem* system = ParticleSystem_Get(s);
    const ParticleEmitter* found = Emitter(s, e);
    if (found == nullptr) return;
    // Copied: the particles made below must not see a region changed under them.
    const ParticleEmitter emitter = *found;
    // A negative number is a chance, not a count, and becomes one particle or none.
    if (number < 0) number = Random_Int(-number) == 0 ? 1 : 0;
    Reserve(*system, system->count + number);
    // Each accepted place makes one particle (or, for a type that does not exist, reports it), so
    // the loop ends even when nothing can be made.
    for (int32_t placed = 0; placed < number;) {
        // A place in the unit square, stretched over the region when the particle is made.
        float u = Particle_Random(0.0f, 1.0f, emitter.distribution);
        float v = Particle_Random(0.0f, 1.0f, emitter.distribution);
        // With both coordinates drawn to the ends, particles would gather in the corners. Making
        // one of them uniform, chosen by a coin toss, spreads them along all four edges.
        if (emitter.distribution == kDistributionInverseGaussian && emitter.shape != kEmitterLine) {
            if (Uniform() < 0.5)
                u = float(Uniform());
            else
                v = float(Uniform());
        }
        // A place outside the inscribed circle is drawn again: (0.9, 0.9) gives 0.32, over 0.25.
        // Stretching the square later makes the circle an ellipse.
        if (emitter.shape == kEmitterEllipse && (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) > 0.25f) continue;
        // The same for the diamond: (0.7, 0.9) gives 0.2 + 0.4, over 0.5.
        if (emitter.shape == kEmitterDiamond && std::fabs(u - 0.5f) + std::fabs(v - 0.5f) > 0.5f) continue;
        // One number for both axes keeps the place on the diagonal from (xMin, yMin) to (xMax,
        // yMax).
        if (emitter.shape == kEmitterLine) v = u;
        ParticleSystem_CreateParticles(s, emitter.xMin + (emitter.xMax - emitter.xMin) * u,
                                       emitter.yMin + (emitter.yMax - emitter.yMin) * v, type, 1);
        ++placed;
    }
}

void Particle_ClearAll()
{
    // Taking the systems down reads their layer elements, not their particles' types, so the types
    // can go first.
    ParticleType_FreeAll();
    ParticleSystem_DestroyAll();
}
