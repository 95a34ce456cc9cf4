#pragma once
// Workshop items: creating, updating, querying, subscribing and downloading, with the long
// operations answered as Steam events, and the install folders of subscribed items opened to the
// game's file functions.
#include <cstdint>

struct ScriptValue;

void Steam_UGC_Init();
void Steam_UGC_Shutdown();

// Each answers the built-in's result; ids are request ids, handles 64-bit Steam values.
double Steam_UGC_Download(int64_t file, const char* destination);
double Steam_UGC_CreateItem(int32_t appId, int32_t fileType);
int64_t Steam_UGC_StartItemUpdate(int32_t appId, int64_t item);
double Steam_UGC_SetItemTitle(int64_t update, const char* title);
double Steam_UGC_SetItemDescription(int64_t update, const char* description);
double Steam_UGC_SetItemVisibility(int64_t update, int32_t visibility);
// `tags` is an array value; the strings of its first row are sent in order.
double Steam_UGC_SetItemTags(int64_t update, const ScriptValue& tags);
double Steam_UGC_SetItemContent(int64_t update, const char* folder);
double Steam_UGC_SetItemPreview(int64_t update, const char* file);
double Steam_UGC_SubmitItemUpdate(int64_t update, const char* note);
double Steam_UGC_GetItemUpdateProgress(int64_t update, int32_t map);
double Steam_UGC_SubscribeItem(int64_t item);
double Steam_UGC_UnsubscribeItem(int64_t item);
double Steam_UGC_NumSubscribedItems();
double Steam_UGC_GetSubscribedItems(int32_t list);
double Steam_UGC_GetItemInstallInfo(int64_t item, int32_t map);
double Steam_UGC_GetItemUpdateInfo(int64_t item, int32_t map);
double Steam_UGC_RequestItemDetails(int64_t item, int32_t maxAge);
int64_t Steam_UGC_CreateQueryUser(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page,
                                  int32_t accountId, int32_t creatorApp, int32_t consumerApp);
// The query of the own account (or of every item) for the own application.
int64_t Steam_UGC_CreateQueryUserOwn(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page);
int64_t Steam_UGC_CreateQueryAll(int32_t queryType, int32_t matchingType, int32_t page, int32_t creatorApp,
                                 int32_t consumerApp);
int64_t Steam_UGC_CreateQueryAllOwn(int32_t queryType, int32_t matchingType, int32_t page);
double Steam_UGC_QuerySetCloudFileNameFilter(int64_t query, const char* name);
double Steam_UGC_QuerySetMatchAnyTag(int64_t query, int32_t flag);
double Steam_UGC_QuerySetSearchText(int64_t query, const char* text);
double Steam_UGC_QuerySetRankedByTrendDays(int64_t query, int32_t days);
double Steam_UGC_QueryAddRequiredTag(int64_t query, const char* tag);
double Steam_UGC_QueryAddExcludedTag(int64_t query, const char* tag);
double Steam_UGC_QuerySetReturnLongDescription(int64_t query, int32_t flag);
double Steam_UGC_QuerySetReturnTotalOnly(int64_t query, int32_t flag);
double Steam_UGC_QuerySetAllowCachedResponse(int64_t query, int32_t maxAge);
double Steam_UGC_SendQuery(int64_t query);
