#pragma once
// The row groups of the resource family, registered in this order by Resource_RegisterBuiltins.

void ResourceSprite_RegisterBuiltins();
void ResourceSpriteSave_RegisterBuiltins();
void ResourceSpriteTexture_RegisterBuiltins();
void ResourceBackground_RegisterBuiltins();
void ResourceBackgroundSave_RegisterBuiltins();
void ResourceBackgroundTexture_RegisterBuiltins();
void ResourceFont_RegisterBuiltins();
void ResourcePath_RegisterBuiltins();
void ResourceSound_RegisterBuiltins();
void ResourceScript_RegisterBuiltins();
void ResourceTimeLine_RegisterBuiltins();
void ResourceObject_RegisterBuiltins();
void ResourceRoom_RegisterBuiltins();
void ResourceAsset_RegisterBuiltins();
