local s = string.rep("abcd,", 200)
local total, r = 0, 0
while r < 200 do
  local out = ""
  local n = utf8.len(s)
  local i, p = 1, 1
  while i <= n do
    local q = utf8.offset(s, 2, p)
    out = out .. string.sub(s, p, q - 1)
    p = q
    i = i + 1
  end
  total = total + utf8.len(out)
  r = r + 1
end
print(total)
