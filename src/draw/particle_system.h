#pragma once
// Particle systems: live particles and their emitters, with a depth and a position added to every
// particle when it is drawn. Systems live in one table of owned records named by index (a destroyed
// system's slot is taken again by the next one made). Each frame's particle stage updates every
// system with automatic update; the room pass draws those with automatic draw by depth among the
// instances and tiles. Every operation does nothing, or answers 0, -1 or false, for an index that
// names no system (or no emitter in use).
//
// Random draws all go through the runner's generator, in a fixed order per particle, so that a
// seeded game makes the same particles again.
#include <cstdint>
#include <vector>

#include "graphics/texture_objects.h"

struct Particle {
    bool alive = false;
    int32_t type = 0;
    int32_t age = 0;
    int32_t life = 0;
    float x = 0.0f, y = 0.0f;   // relative to the system's position
    float xPrevious = 0.0f, yPrevious = 0.0f;
    float speed = 0.0f, direction = 0.0f;
    float angle = 0.0f;   // orientation in degrees
    uint32_t colour = 0;  // 0xBBGGRR
    float alpha = 0.0f;
    float size = 0.0f;
    int32_t frameOffset = 0;   // first sprite frame: 0, or random 0..9999
    int32_t phase = 0;         // random 0..99999, shifts this particle's wiggles
};

// Emitter region shapes and distributions.
enum EmitterShape : int32_t { kEmitterRectangle = 0, kEmitterEllipse, kEmitterDiamond, kEmitterLine };
enum EmitterDistribution : int32_t { kDistributionLinear = 0, kDistributionGaussian, kDistributionInverseGaussian };

struct ParticleEmitter {
    bool inUse = false;
    int32_t streamNumber = 0;   // per step; -n: one particle with chance 1 / n; 0 no stream
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    int32_t distribution = kDistributionLinear;
    int32_t shape = kEmitterRectangle;
    int32_t streamType = 0;
};

struct ParticleSystem {
    // The first `count` records are the live particles; the rest keep their storage for reuse.
    std::vector<Particle> particles;
    int32_t count = 0;
    std::vector<ParticleEmitter> emitters;
    bool oldToNew = true;   // draw order: oldest first, else newest first
    float depth = 0.0f;
    float x = 0.0f, y = 0.0f;
    bool autoUpdate = true;
    bool autoDraw = true;
    int32_t layerElement = -1;   // the id of its element on the room's layers while cameras are on
};

// No system below this depth counts as drawn.
constexpr float kNoParticleDepth = -1e9f;

// A number in a..b by the distribution (0 linear, 1 gaussian, 2 inverse gaussian; any other is
// linear); a when b - a <= 0.
float Particle_Random(float a, float b, int32_t distribution);
// The triangle wave of period n at k, in -1..1.
float Particle_Triangle(int32_t k, int32_t n);

// The system at an index; null for none.
ParticleSystem* ParticleSystem_Get(int32_t s);

int32_t ParticleSystem_Create();
void ParticleSystem_Destroy(int32_t s);
bool ParticleSystem_Exists(int32_t s);
// No particles and emitters; draw order old to new; depth and position 0; automatic update and draw.
void ParticleSystem_Clear(int32_t s);
void ParticleSystem_SetDrawOrder(int32_t s, bool oldToNew);
void ParticleSystem_SetDepth(int32_t s, float depth);
void ParticleSystem_SetPosition(int32_t s, float x, float y);
void ParticleSystem_SetAutoUpdate(int32_t s, bool on);
void ParticleSystem_SetAutoDraw(int32_t s, bool on);
// One step: ageing with the deaths and the particles spawned by dying and living ones, motion,
// appearance, then the emitters' streams (whose particles first move in the next step).
void ParticleSystem_Update(int32_t s);
void ParticleSystem_Draw(int32_t s);
// `number` particles of the type at (x, y); a missing system or type prints why on the console and
// makes none.
// The particles one system holds at most (each takes about 64 bytes).
constexpr int32_t kMaxParticlesPerSystem = 1000000;
// A creation that would pass kMaxParticlesPerSystem is refused whole with a runtime error (not fatal).
void ParticleSystem_CreateParticles(int32_t s, float x, float y, int32_t type, int32_t number);
// The same, each new particle taking the given colour.
void ParticleSystem_CreateParticlesColour(int32_t s, float x, float y, int32_t type, uint32_t colour, int32_t number);
// No particles, and their storage freed.
void ParticleSystem_ClearParticles(int32_t s);
int32_t ParticleSystem_Count(int32_t s);
// Destroys every system and frees the table.
void ParticleSystem_DestroyAll();
// The frame's particle stage: every system with automatic update, one step.
void ParticleSystem_UpdateAll();
// The greatest depth of the systems with automatic draw; kNoParticleDepth when none.
float ParticleSystem_MaxDrawDepth();
// The greatest depth below d of those systems; kNoParticleDepth when none.
float ParticleSystem_NextDrawDepth(float d);
// Draws every system with automatic draw whose depth is within 0.01 of d.
void ParticleSystem_DrawAtDepth(float d);
// Draws the system when it has automatic draw.
void ParticleSystem_DrawIfAutomatic(int32_t s);
// Room start with cameras on: every system without a layer element gets one at its depth.
void Particle_AddLayerElements();
// Room end: every system's layer element is taken off its layer.
void Particle_RemoveLayerElements();

// Emitters, by index e within system s.
int32_t ParticleEmitter_Create(int32_t s);
void ParticleEmitter_Destroy(int32_t s, int32_t e);
void ParticleEmitter_DestroyAll(int32_t s);
bool ParticleEmitter_Exists(int32_t s, int32_t e);
void ParticleEmitter_Clear(int32_t s, int32_t e);
void ParticleEmitter_SetRegion(int32_t s, int32_t e, float xMin, float xMax, float yMin, float yMax, int32_t shape,
                               int32_t distribution);
// A missing system or emitter prints why on the console.
void ParticleEmitter_Stream(int32_t s, int32_t e, int32_t type, int32_t number);
// `number` particles of the type over the region (-n: one with chance 1 / n).
void ParticleEmitter_Burst(int32_t s, int32_t e, int32_t type, int32_t number);

// Start-up: the built-in shapes' textures, each made when it is first asked for (once; again after
// the texture objects were reset).
void Particle_CreateTextures();
// The texture of a shape, made on this first ask after start-up; none for a shape outside 0..13,
// before start-up made the shapes available, or when it could not be made.
GRTextureHandle Particle_ShapeTexture(int32_t shape);
// Every type freed and every system destroyed.
void Particle_ClearAll();
// Shut-down: everything, the shape textures too.
void Particle_Shutdown();
