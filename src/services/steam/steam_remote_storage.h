#pragma once
// The user's cloud files, sharing a cloud file, the older way of publishing a cloud file to the
// workshop, and the screenshot library. Outcomes of sharing and publishing go to the console only;
// screenshot requests are polled. Local files are looked up in the save area, then among the
// game's own files.
#include <cstdint>
#include <string>

void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();

double Steam_IsCloudEnabledForApp();
double Steam_IsCloudEnabledForAccount();
double Steam_FilePersisted(const char* name);
double Steam_GetQuotaTotal();
double Steam_GetQuotaFree();
// Sends `size` bytes from the start of the text; never more than the text and its ending zero.
double Steam_FileWrite(const char* name, const char* text, int32_t size);
double Steam_FileWriteFile(const char* name, const char* localFile);
std::string Steam_FileRead(const char* name);
double Steam_FileDelete(const char* name);
double Steam_FileExists(const char* name);
double Steam_FileSize(const char* name);
double Steam_FileShare(const char* name);
double Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description);
double Steam_IsScreenshotRequested();
double Steam_SendScreenshot(const char* localFile, int32_t width, int32_t height);
