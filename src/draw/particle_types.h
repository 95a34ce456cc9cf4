#pragma once
// Particle types: how the particles of a type look and behave (shape or sprite, size, speed,
// direction, gravity, orientation, colour, alpha, life, and the particles they spawn while alive and
// when they die). Types live in one table of owned records; scripts name them by index, a destroyed
// type's slot is taken again by the next one made. Every setter does nothing for an index that
// names no type.
#include <cstdint>
#include <memory>
#include <vector>

// Built-in shapes 0..13, each drawn with its own 64 x 64 texture.
enum ParticleShape : int32_t {
    kShapePixel = 0, kShapeDisk, kShapeSquare, kShapeLine, kShapeStar, kShapeCircle, kShapeRing, kShapeSphere,
    kShapeFlare, kShapeSpark, kShapeExplosion, kShapeCloud, kShapeSmoke, kShapeSnow,
};
constexpr int32_t kParticleShapeCount = 14;

// Colour modes: one colour, two or three colours along the life, RGB or HSV ranges picked at birth,
// a random mix of two colours picked at birth.
enum ParticleColourMode : int32_t {
    kColourOne = 0, kColourTwo, kColourThree, kColourRGB, kColourHSV, kColourMix,
};

struct ParticleType {
    int32_t sprite = -1;   // drawn instead of the shape while that sprite exists
    bool animate = true;
    bool stretch = false;
    bool randomStart = false;
    int32_t shape = kShapePixel;
    float sizeMin = 1.0f, sizeMax = 1.0f, sizeIncrement = 0.0f, sizeWiggle = 0.0f;
    float xScale = 1.0f, yScale = 1.0f;
    int32_t lifeMin = 100, lifeMax = 100;   // steps
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0.0f, speedMax = 0.0f, speedIncrement = 0.0f, speedWiggle = 0.0f;
    float directionMin = 0.0f, directionMax = 0.0f, directionIncrement = 0.0f, directionWiggle = 0.0f;
    float gravityAmount = 0.0f, gravityDirection = 270.0f;
    float orientationMin = 0.0f, orientationMax = 0.0f, orientationIncrement = 0.0f, orientationWiggle = 0.0f;
    bool orientationRelative = false;   // the direction of motion is added to the drawn angle
    int32_t colourMode = kColourOne;
    // Colours 1-3 (modes 0-2 and 5), or the min and max of the three components (modes 3 and 4).
    int32_t colours[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1.0f, alpha2 = 1.0f, alpha3 = 1.0f;   // at birth, half life and death
    bool additive = false;   // set when the type is made; clearing the type keeps it
};

// The type at an index; null for none.
ParticleType* ParticleType_Get(int32_t t);

int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t t);
bool ParticleType_Exists(int32_t t);
void ParticleType_Clear(int32_t t);
// The shape, and no sprite.
void ParticleType_Shape(int32_t t, int32_t shape);
void ParticleType_SetSprite(int32_t t, int32_t sprite, bool animate, bool stretch, bool randomStart);
void ParticleType_Size(int32_t t, float min, float max, float increment, float wiggle);
void ParticleType_SetScale(int32_t t, float xScale, float yScale);
void ParticleType_SetLife(int32_t t, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t t, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t t, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t t, float min, float max, float increment, float wiggle);
void ParticleType_SetDirection(int32_t t, float min, float max, float increment, float wiggle);
void ParticleType_SetOrientation(int32_t t, float min, float max, float increment, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t t, float amount, float direction);
void ParticleType_Colour1(int32_t t, int32_t colour);
void ParticleType_Colour2(int32_t t, int32_t colour1, int32_t colour2);
void ParticleType_Colour3(int32_t t, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_ColourRGB(int32_t t, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                            int32_t blueMin, int32_t blueMax);
void ParticleType_ColourHSV(int32_t t, int32_t hueMin, int32_t hueMax, int32_t saturationMin, int32_t saturationMax,
                            int32_t valueMin, int32_t valueMax);
void ParticleType_SetColourMix(int32_t t, int32_t colour1, int32_t colour2);
// Alphas a, a, a.
void ParticleType_SetAlpha1(int32_t t, float alpha);
// Alphas a1, (a1 + a2) / 2, a2.
void ParticleType_SetAlpha2(int32_t t, float alpha1, float alpha2);
void ParticleType_SetAlpha3(int32_t t, float alpha1, float alpha2, float alpha3);
void ParticleType_SetBlend(int32_t t, bool additive);
// Frees every type and the table.
void ParticleType_FreeAll();
