; s = string_repeat("日本語字,", 200); 200 rounds: out = ""; n = string_length(s);
; for i = 1 .. n: out = out + string_char_at(s, i); total += string_length(out)
        push.i 200
        conv.i.v
        push.s "日本語字,"
        conv.s.v
        call.i string_repeat(argc=2)
        pop.v.v local.s
        push.i 0
        conv.i.v
        pop.v.v local.total
        push.i 0
        conv.i.v
        pop.v.v local.r
round:  push.l.v local.r
        push.i 200
        set.i.v lt
        bf done
        push.s ""
        conv.s.v
        pop.v.v local.out
        push.l.v local.s
        call.i string_length(argc=1)
        pop.v.v local.n
        push.i 1
        conv.i.v
        pop.v.v local.i
loop:   push.l.v local.i
        push.l.v local.n
        set.v.v le
        bf next
        push.l.v local.out
        push.l.v local.i
        push.l.v local.s
        call.i string_char_at(argc=2)
        add.v.v
        pop.v.v local.out
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        b loop
next:   push.l.v local.total
        push.l.v local.out
        call.i string_length(argc=1)
        add.v.v
        pop.v.v local.total
        push.l.v local.r
        push.i 1
        add.i.v
        pop.v.v local.r
        b round
done:   push.l.v local.total
        call.i show_debug_message(argc=1)
        popz.v
        exit.i
