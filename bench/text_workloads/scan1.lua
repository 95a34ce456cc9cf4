local s = string.rep("abcd,", 2000)
local total, r = 0, 0
while r < 20 do
  local n = utf8.len(s)
  local start = 1
  local i, p = 1, 1
  while i <= n do
    local q = utf8.offset(s, 2, p)
    if string.sub(s, p, q - 1) == "," then
      total = total + utf8.len(string.sub(s, start, p - 1))
      start = q
    end
    p = q
    i = i + 1
  end
  r = r + 1
end
print(total)
